// A box-shaped collision volume: solid, or a trigger that reports entries.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// A box centred on `center` (object space) with full edge lengths `size`, scaled by the
/// object's world scale. On an object with a RigidBody it is that body's shape; otherwise it
/// is a static solid, or a trigger volume when `isTrigger` is set. It takes part while it is
/// enabled and its object is active.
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

    /// Internal to the physics layer.
    void* handle = nullptr;
};

}  // namespace platform
