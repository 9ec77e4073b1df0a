// A rigid body's controls, reaching its Bullet body once it has one.
#include "platform/physics/RigidBody.h"

#include <string>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

namespace {
PhysicsWorld::Impl::Body* BodyOf(const RigidBody& rb) {
    return PhysicsWorld::Impl::Of(rb);
}
// A disabled body keeps its entry, so having one does not mean it is being simulated. Calls that
// only make sense inside the world go through this check, the others through BodyOf.
PhysicsWorld::Impl::Body* InWorld(const RigidBody& rb) {
    PhysicsWorld::Impl::Body* b = BodyOf(rb);
    return b && b->inWorld ? b : nullptr;
}
// Set in Bullet at once rather than at the next step, so ray casts see the body there now.
void MoveNow(RigidBody& rb) {
    if (auto* b = InWorld(rb)) {
        b->impl.MoveToTransform(*b, true);
        // Marks this placement as already pushed, so the next step does not take it for a fresh
        // move of the transform.
        b->version = rb.GetTransform().Version();
    }
}
}  // namespace

RigidBody::~RigidBody() {
    // The entry holds a reference to this object, so it has to go before the object does.
    if (auto* b = BodyOf(*this)) b->impl.Release(*b);
}

void RigidBody::OnEnable() {
    PhysicsWorld& world = GetEngine().Service<PhysicsWorld>();
    // Only the first enabling copies the stored velocities. From then on Bullet holds the current
    // ones, and copying again on a later enabling would overwrite them with stale values.
    if (!BodyOf(*this)) {
        PhysicsWorld::Impl::Body& b = world.GetImpl().EnsureBody(*this);
        b.body.setLinearVelocity(ToBt(velocity_));
        b.body.setAngularVelocity(ToBt(angularVelocity_));
    }
    world.Add(*this);
}

void RigidBody::OnDisable() {
    GetEngine().Service<PhysicsWorld>().Remove(*this);
}

Vec3 RigidBody::Velocity() const {
    auto* b = BodyOf(*this);
    return b ? ToVec(b->body.getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 v) {
    auto* b = BodyOf(*this);
    if (!b) {
        velocity_ = v;
        return;
    }
    b->body.setLinearVelocity(ToBt(v));
    // A frozen body is fixed for Bullet, so a new velocity alone would not move it.
    b->impl.Wake(*b);
}

Vec3 RigidBody::AngularVelocity() const {
    auto* b = BodyOf(*this);
    return b ? ToVec(b->body.getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    auto* b = BodyOf(*this);
    if (!b) {
        angularVelocity_ = w;
        return;
    }
    b->body.setAngularVelocity(ToBt(w));
    b->impl.Wake(*b);
}

void RigidBody::SetMass(float mass) {
    settings_.mass = mass;
    // Written as a negation so that NaN is reported too: NaN > 0 is false, just as for 0 or -1.
    // The value is stored either way.
    if (!(mass > 0))
        Log::Error("RigidBody on '" + Object().Name() + "' was given the mass " +
                   std::to_string(mass) + "; it moves as a very light body");
    if (auto* b = BodyOf(*this)) {
        b->impl.ApplyMass(*b);
        b->impl.Wake(*b);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    if (settings_.isKinematic == kinematic) return;
    settings_.isKinematic = kinematic;
    if (auto* b = InWorld(*this)) b->impl.Readd(*b);
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (settings_.useGravity == useGravity) return;
    settings_.useGravity = useGravity;
    auto* b = BodyOf(*this);
    if (!b) return;
    b->impl.ApplyGravity(*b);
    // A body resting in mid-air without gravity would otherwise stay there after gravity is
    // switched on.
    b->impl.Wake(*b);
}

void RigidBody::SetDrag(float drag) {
    settings_.drag = drag;
    // No wake here, unlike the mass and gravity setters: damping only slows motion, and a resting
    // body has none.
    if (auto* b = BodyOf(*this)) b->impl.ApplyDamping(*b);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    settings_.angularDrag = angularDrag;
    if (auto* b = BodyOf(*this)) b->impl.ApplyDamping(*b);
}

void RigidBody::AddTorque(Vec3 torque) {
    // Bullet clears its forces after every step, which is exactly the one-step lifetime wanted.
    if (auto* b = InWorld(*this)) {
        b->body.applyTorque(ToBt(torque));
        b->impl.Wake(*b);
    }
}

void RigidBody::AddVelocity(Vec3 dv) {
    // Works before the first enabling as well, since both calls then use the stored velocity: (1,
    // 0, 0) plus (0, 2, 0) gives (1, 2, 0).
    SetVelocity(Velocity() + dv);
}

void RigidBody::SetPosition(Vec3 world) {
    // The transform goes first because MoveNow reads the placement from it. For a disabled body
    // only the transform changes.
    GetTransform().SetPosition(world);
    MoveNow(*this);
}

void RigidBody::SetRotation(Quat world) {
    GetTransform().SetRotation(world);
    MoveNow(*this);
}

bool RigidBody::IsSleeping() const {
    auto* b = InWorld(*this);
    // Rest has two forms: frozen on its own, or put to sleep by Bullet with its island. A body
    // outside the world counts as neither.
    return b && (b->frozen || b->body.getActivationState() == ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (auto* b = InWorld(*this)) b->impl.Wake(*b);
}

void RigidBody::Sleep() {
    auto* b = InWorld(*this);
    if (!b || settings_.isKinematic) return;
    // Placed where its transform says first: a placement left for the next step would wake it.
    MoveNow(*this);
    b->impl.Freeze(*b);
}

}  // namespace platform
