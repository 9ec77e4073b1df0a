// A box-shaped collision volume: solid, or a trigger that reports entries.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsId.h"

namespace platform {

class PhysicsWorld;

/// A box centred on `center` (object space) with full edge lengths `size`, scaled by the
/// object's world scale (followed every physics step). On an object with a RigidBody the first
/// solid one is that body's shape and takes part while the body does (further solid ones take
/// no part); otherwise it is a static solid, or a trigger volume when `isTrigger` is set (also
/// on a body's object), and follows its transform every physics step. Triggers report entries
/// and never push. `center`, `size`, `isTrigger`, `friction` and `restitution` are read when
/// the collider is enabled.
///
/// Two touching surfaces use the product of their frictions and of their restitutions.
class BoxCollider : public Behaviour {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;
    float friction = 0.5f;
    float restitution = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    ~BoxCollider() override;

    /// This collider in its physics world, from its first enabling until it or the world goes;
    /// empty before and after.
    ColliderId Id() const { return id_; }

private:
    friend class PhysicsWorld;
    /// The world that named this collider, while it lives.
    PhysicsWorld* world_ = nullptr;
    ColliderId id_;
};

}  // namespace platform
