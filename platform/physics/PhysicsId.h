// Names of bodies and colliders inside their physics world.
#pragma once

#include <cstdint>

namespace platform {

/// Names one part of a physics world (`Part` is RigidBody or BoxCollider, so a body's id cannot
/// be used as a collider's). The world keeps a slot per part; the generation changes each time
/// a slot is reused, so an id kept past its part's life is found stale, never followed to
/// another part. The empty id (index 0) names nothing.
template <typename Part>
struct PhysicsId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const PhysicsId&) const = default;
};

class RigidBody;
class BoxCollider;
using BodyId = PhysicsId<RigidBody>;
using ColliderId = PhysicsId<BoxCollider>;

}  // namespace platform
