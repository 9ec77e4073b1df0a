// The physics world on Bullet: steps, contact-begin and trigger-entry events, ray casts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Ray.h"

namespace platform {

class SceneObject;
class RigidBody;
class BoxCollider;

struct RaycastHit {
    ObjectRef<SceneObject> object;
    /// World point and surface normal of the hit.
    Vec3 point;
    Vec3 normal;
    /// World units from the ray's origin.
    float distance = 0;
};

/// A contact or trigger entry found by a step, handed to behaviours after the step returns.
struct PhysicsEvent {
    enum class Kind { Contact, Trigger } kind;
    /// For a trigger entry `a` is the trigger volume's object and `b` the body's. For a contact
    /// `a` is the one that entered the world first; it hears of the contact first.
    ObjectRef<SceneObject> a;
    ObjectRef<SceneObject> b;
    /// Length of the difference of the two bodies' velocities before the solver acted, units
    /// per second (a static side counts as still).
    float relativeSpeed = 0;
    Vec3 point{};

    /// Internal: how often each side had left the world when the event was found, and where
    /// that count lives (valid while the side's object lives). A side that left since, even if
    /// it came back, hears nothing of this event.
    std::uint32_t aLeaves = 0;
    std::uint32_t bLeaves = 0;
    const std::uint32_t* aLeaveCount = nullptr;
    const std::uint32_t* bLeaveCount = nullptr;
};

/// Owns the Bullet world. Bodies and colliders register themselves when enabled and leave it
/// when disabled. Main thread only.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Read at every step.
    Vec3 gravity{0, -9.81f, 0};

    /// Pushes moved transforms into Bullet, steps once by `dt` seconds, writes the bodies'
    /// placements back to their transforms and returns the pairs that started touching in this
    /// step (contacts and trigger entries), each pair once, in a repeatable order. A pair that
    /// keeps touching is not reported again until it has separated.
    std::vector<PhysicsEvent> Step(float dt);
    /// Hands the events to the enabled behaviours of both objects: OnCollisionEnter for contacts
    /// (each object gets the other), OnTriggerEnter for trigger entries. A handler may change
    /// the world. Objects that have been disabled or destroyed since the step get nothing; an
    /// object merely queued for destruction still gets its events.
    static void Deliver(const std::vector<PhysicsEvent>& events);

    /// The nearest solid collider or body hit by the ray within `maxDistance` world units;
    /// trigger volumes only when `includeTriggers` is set. Disabled objects are not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e6f,
                                      bool includeTriggers = false) const;

    /// Called by the behaviours' enable and disable hooks.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);

    /// Bodies taking part in the simulation now.
    std::size_t BodyCount() const;

    /// Counts that only grow, for a reader that wants to know what can have moved since it last
    /// looked without reading every part's placement.
    struct Motion {
        /// Steps run.
        std::uint64_t steps = 0;
        /// Everything but the steps' own placing of the bodies in LastStepMoved: changes of the
        /// transforms that parts in the world hang from (or of their parents) made outside a
        /// step, bodies leaving the world (from then on their transforms are not watched), and
        /// bodies written back by a step while other parts hang from them.
        std::uint64_t outside = 0;
        friend bool operator==(const Motion&, const Motion&) = default;
    };
    Motion GetMotion() const;
    /// The bodies the last step moved: those it wrote back, which were not frozen when it
    /// began. Emptied when a body leaves the world (which Motion::outside counts), so every
    /// entry is a body in the world.
    const std::vector<RigidBody*>& LastStepMoved() const;

    /// Internal to the physics layer.
    struct Impl;
    Impl& GetImpl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// Ray casts into the current engine's world, as the game's code reads them.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e6f,
                                             bool includeTriggers = false);
};

}  // namespace platform
