// A simulated body: velocity, turning velocity, mass, forces; shape from the object's BoxCollider.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/RigidBodySettings.h"
#include "platform/physics/PhysicsId.h"

namespace platform {

class PhysicsWorld;

/// A dynamic (or kinematic) body on Bullet, one per object at most, shaped by the first solid
/// BoxCollider on its object; without an enabled one it still moves but touches nothing.
/// Setting the transform directly (also through a parent) moves the body at the next physics
/// step and keeps its velocity; the step then writes the body's placement back to the
/// transform. A disabled body leaves the world and keeps its velocity; enabled again it comes
/// back at its transform's placement. Velocity, mass and the setters below may be used before
/// the body is first enabled.
class RigidBody : public Behaviour {
public:
    RigidBody() = default;
    explicit RigidBody(const RigidBodySettings& s) : settings_(s) {}
    ~RigidBody() override;

    /// World velocity, units per second.
    Vec3 Velocity() const;
    /// Also wakes the body.
    void SetVelocity(Vec3 v);
    /// World turning velocity, radians per second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// As set, even when not positive (see RigidBodySettings::mass).
    float Mass() const { return settings_.mass; }
    /// Takes effect at once; the turning inertia follows the mass.
    void SetMass(float mass);
    bool IsKinematic() const { return settings_.isKinematic; }
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    void SetDrag(float drag);
    void SetAngularDrag(float angularDrag);
    const RigidBodySettings& Settings() const { return settings_; }

    /// A torque that acts during the next physics step only, newton metres: its effect is torque
    /// times the step length, not a lasting push. Lost if the body leaves the world before that
    /// step.
    void AddTorque(Vec3 torque);
    /// An instantaneous change of velocity (units per second).
    void AddVelocity(Vec3 dv);
    /// Moves the body at once, also inside the physics world (ray casts see it there at once).
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    /// True while Bullet considers the body at rest.
    bool IsSleeping() const;
    void WakeUp();
    /// Puts the body at rest now, as if it had settled where it is: its velocities go to zero and
    /// it stays put, touching nothing that rests too, until something moving reaches it, a
    /// velocity is set or WakeUp is called. Only a body in a world can be put to rest.
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    /// This body in its physics world, from its first enabling until it or the world goes;
    /// empty before and after.
    BodyId Id() const { return id_; }

private:
    friend class PhysicsWorld;
    /// The world that named this body, while it lives.
    PhysicsWorld* world_ = nullptr;
    BodyId id_;
    RigidBodySettings settings_;
    /// Velocities given before the body first entered a world.
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
};

}  // namespace platform
