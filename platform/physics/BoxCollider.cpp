// A box collider registers with the physics world while it is enabled.
#include "platform/physics/BoxCollider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

BoxCollider::~BoxCollider() {
    if (auto* c = PhysicsWorld::Impl::Of(*this)) c->impl.Release(*c);
}

void BoxCollider::OnEnable() {
    GetEngine().GetPhysics().Add(*this);
}

void BoxCollider::OnDisable() {
    GetEngine().GetPhysics().Remove(*this);
}

}  // namespace platform
