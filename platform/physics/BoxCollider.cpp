// A box collider registers with the physics world while it is enabled.
#include "platform/physics/BoxCollider.h"

#include "platform/engine/EngineContext.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

BoxCollider::~BoxCollider() {
    if (auto* c = PhysicsWorld::Impl::Of(*this)) c->impl.Release(*c);
}

void BoxCollider::OnEnable() {
    GetEngine().Service<PhysicsWorld>().Add(*this);
}

void BoxCollider::OnDisable() {
    GetEngine().Service<PhysicsWorld>().Remove(*this);
}

}  // namespace platform
