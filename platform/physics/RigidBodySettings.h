// Plain settings of a rigid body, read when a body is made from a template.
#pragma once

namespace platform {

struct RigidBodySettings {
    float mass = 1.0f;
    /// Linear and angular damping, per second (the original engine's drag).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float friction = 0.5f;
    float restitution = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Swept collision for fast bodies, so they do not pass through thin ones.
    bool continuousCollision = true;
};

}  // namespace platform
