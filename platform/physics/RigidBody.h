// A simulated body: velocity, turning velocity, mass, forces; shape from the object's BoxCollider.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/physics/RigidBodySettings.h"

namespace platform {

/// A dynamic body on Bullet. It needs a BoxCollider on the same object (added before the object
/// wakes). Setting the transform directly moves the body at the next physics step; the body
/// keeps its velocity unless told otherwise. Disabled objects take no part in the simulation.
class RigidBody : public Behaviour {
public:
    RigidBody() = default;
    explicit RigidBody(const RigidBodySettings& s) : settings_(s) {}
    ~RigidBody() override;

    /// World velocity, units per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    /// World turning velocity, radians per second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    float Mass() const { return settings_.mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return settings_.isKinematic; }
    void SetKinematic(bool kinematic);
    const RigidBodySettings& Settings() const { return settings_; }

    /// A torque that acts during the next physics step only (the original engine's continuous
    /// force mode), newton metres.
    void AddTorque(Vec3 torque);
    /// An instantaneous change of velocity (units per second).
    void AddVelocity(Vec3 dv);
    /// Moves the body at once, also inside the physics world.
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    /// True while Bullet considers the body at rest.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    /// Internal to the physics layer.
    void* handle = nullptr;

private:
    friend class PhysicsWorld;
    RigidBodySettings settings_;
    Vec3 pendingTorque_{};
};

}  // namespace platform
