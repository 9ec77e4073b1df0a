// The physics world on Bullet: steps, contact-begin and trigger-entry events, ray casts.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

class SceneObject;
class RigidBody;
class BoxCollider;

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

struct RaycastHit {
    ObjectRef<SceneObject> object;
    Vec3 point;
    float distance = 0;
};

/// A contact or trigger entry found by a step, handed to behaviours after the step returns.
struct PhysicsEvent {
    enum class Kind { Contact, Trigger } kind;
    ObjectRef<SceneObject> a;
    ObjectRef<SceneObject> b;
    float relativeSpeed = 0;
    Vec3 point{};
};

/// Owns the Bullet world. Bodies and colliders register themselves when enabled.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0, -9.81f, 0};

    /// Pushes moved transforms into Bullet, steps once by `dt`, writes the bodies' placements
    /// back to their transforms and returns the pairs that started touching in this step
    /// (contacts and trigger entries), each pair once.
    std::vector<PhysicsEvent> Step(float dt);
    /// Hands the events to the behaviours of both objects: OnCollisionEnter for contacts (each
    /// object gets the other), OnTriggerEnter for trigger entries. Objects that have been
    /// disabled or destroyed since get nothing.
    static void Deliver(const std::vector<PhysicsEvent>& events);

    /// The nearest solid or trigger collider hit by the ray, any distance.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e6f) const;

    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);

    std::size_t BodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

/// Ray casts into the current engine's world, as the game's code reads them.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e6f);
};

}  // namespace platform
