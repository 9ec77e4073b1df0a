// Plain settings of a rigid body, read when a body is made from a template.
#pragma once

namespace platform {

/// How a body moves. Friction and bounciness belong to its BoxCollider, the surface.
struct RigidBodySettings {
    /// Kilograms. Values at or below zero are kept as given (the tuning panel may click there)
    /// but the simulation uses a small positive mass instead.
    float mass = 1.0f;
    /// Linear and angular damping, per second: each physics step scales the velocity by
    /// 1 / (1 + drag * step length), which never reverses a velocity however large the drag.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its transform; pushes other bodies, is not pushed.
    bool isKinematic = false;
    /// Swept collision for fast bodies, so they do not pass through thin ones.
    bool continuousCollision = true;
    /// A body at rest may stop being simulated until something touches, moves or pushes it.
    bool canSleep = true;
    /// Turning speed limit, radians per second; about one turn a second keeps a hard hit from
    /// spinning a cube faster than the eye can follow while it still tumbles.
    float maxAngularVelocity = 7.0f;
};

}  // namespace platform
