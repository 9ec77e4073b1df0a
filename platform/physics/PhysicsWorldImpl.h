// Bullet-side state of the physics world. Included by the physics layer's .cpp files only, so
// Bullet's headers stay out of everything else.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsId.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Transform;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct PhysicsWorld::Impl {
    struct Body;

    /// The parts of one kind by their ids: a slot per part, reused with a new generation.
    template <typename Entry, typename Owner>
    class Slots {
    public:
        PhysicsId<Owner> Add(Entry& entry) {
            std::uint32_t index;
            if (free_.empty()) {
                index = static_cast<std::uint32_t>(slots_.size());
                slots_.push_back({});
            } else {
                index = free_.back();
                free_.pop_back();
            }
            slots_[index].entry = &entry;
            return {index, slots_[index].generation};
        }
        Entry* Find(PhysicsId<Owner> id) const {
            if (!id || id.index >= slots_.size()) return nullptr;
            const Slot& s = slots_[id.index];
            return s.generation == id.generation ? s.entry : nullptr;
        }
        void Remove(PhysicsId<Owner> id) {
            if (!Find(id)) return;
            slots_[id.index] = {nullptr, slots_[id.index].generation + 1};
            free_.push_back(id.index);
        }

    private:
        struct Slot {
            Entry* entry = nullptr;
            std::uint32_t generation = 1;
        };
        /// Slot 0 stays empty: index 0 is the empty id.
        std::vector<Slot> slots_{Slot{}};
        std::vector<std::uint32_t> free_;
    };

    /// What every Bullet collision object's user pointer leads to.
    struct Participant {
        SceneObject* object = nullptr;
        /// Order of first entry into this world: orders pairs and events repeatably.
        std::uint32_t id = 0;
        /// Times it has left the world (see PhysicsEvent).
        std::uint32_t leaves = 0;
        bool trigger = false;
        /// The body, when this part is one.
        Body* body = nullptr;
    };

    /// A box of any size as Bullet sees it: a unit box scaled to the collider's size times the
    /// object's world scale, so a size or scale change needs no new shape; inside a compound
    /// only when its centre is off the object's origin.
    struct BoxShape {
        btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
        std::unique_ptr<btCompoundShape> compound;
        Vec3 size{1, 1, 1};
        Vec3 center{};
        Vec3 scale{1, 1, 1};

        /// Takes a collider's box and the object's world scale; returns the shape to use.
        btCollisionShape* Configure(Vec3 size, Vec3 center, Vec3 scale);
        /// Follows a new world scale.
        void Rescale(Vec3 scale);
        btCollisionShape* Shape() {
            if (OffCentre()) return compound.get();
            return &box;
        }
        bool OffCentre() const { return center.x != 0 || center.y != 0 || center.z != 0; }
        /// Half of the shortest edge, world units.
        float MinHalfExtent() const;
    };

    struct Collider;

    struct Body {
        Body(Impl& impl, RigidBody& owner);

        Participant part;
        Impl& impl;
        RigidBody& owner;
        Transform& transform;
        BoxShape shape;
        btRigidBody body;
        /// The collider whose box this body is, if any; it may be disabled.
        Collider* collider = nullptr;
        /// Transform version last pushed into or read back from Bullet.
        std::uint64_t version = 0;
        /// Index in Impl::bodies, in Impl::bodiesInWorld while in the world, and in Impl::awake
        /// while in the world and not frozen.
        std::size_t own = 0;
        std::size_t slot = 0;
        std::size_t awakeSlot = 0;
        bool inWorld = false;
        /// At rest on its own (see Impl::Freeze): fixed in place, out of every island.
        bool frozen = false;
        /// Last step in which a push reached it, and through how many contacts.
        std::uint64_t pushedStep = 0;
        int pushDepth = 0;
    };

    struct Collider {
        Collider(Impl& impl, BoxCollider& owner);

        Participant part;
        Impl& impl;
        BoxCollider& owner;
        Transform& transform;
        BoxShape shape;
        btCollisionObject object;
        /// The body this collider shapes; such a collider is never in the world itself.
        Body* body = nullptr;
        std::uint64_t version = 0;
        std::size_t own = 0;
        std::size_t slot = 0;
        bool inWorld = false;
    };

    /// The dynamics world, with a look at the contacts between collision detection and the
    /// solver, where the velocities are still those of the approach.
    class World : public btDiscreteDynamicsWorld {
    public:
        World(Impl& impl);
        void createPredictiveContacts(btScalar timeStep) override;
        void calculateSimulationIslands() override;

    private:
        Impl& impl_;
    };

    /// A pair that started touching in the running step.
    struct Begin {
        std::uint64_t key;
        Participant* a;
        Participant* b;
        float speed;
        btVector3 point;
    };

    explicit Impl(PhysicsWorld& outer);
    ~Impl();

    /// The world's entry for a body or collider, or nullptr before it has one.
    static Body* Of(const RigidBody& owner);
    static Collider* Of(const BoxCollider& owner);

    Body& EnsureBody(RigidBody& owner);
    Collider& EnsureCollider(BoxCollider& owner);
    void Release(Body& b);
    void Release(Collider& c);

    void AddBody(Body& b);
    void RemoveBody(Body& b);
    /// Out and back in, so Bullet takes new flags, shape or collision groups.
    void Readd(Body& b);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);

    /// Mass and turning inertia from the settings and the current shape.
    void ApplyMass(Body& b);
    /// Whether the world's gravity pulls the body, from the settings.
    void ApplyGravity(Body& b);
    void ApplyDamping(Body& b);
    /// Swept-collision radius and threshold from the current shape.
    void ApplyContinuous(Body& b);
    /// Moves a body to its transform's placement at once. A kinematic body that is not
    /// teleported keeps its old placement as the start of this step's motion.
    void MoveToTransform(Body& b, bool teleport);
    /// Moves a static collider to its transform's placement, waking bodies where it was and is.
    void MoveToTransform(Collider& c);
    /// Drops the touching pairs of a part that left the world, so it begins anew on return.
    void ForgetPairs(std::uint32_t id);
    /// Wakes sleeping bodies whose boxes overlap the given world box.
    void WakeIn(const btVector3& min, const btVector3& max);
    /// Wakes a body, resting or asleep, so it moves in the next step.
    void Wake(Body& b);
    /// Puts a body that has been still for the sleep delay at rest on its own.
    void Freeze(Body& b);
    /// Between collision detection and the islands, in one pass over the manifolds: wakes the
    /// resting bodies that something moving touches, and everything a hard hit reaches, and
    /// notes the pairs that touch and those that begin to.
    void ScanContacts();
    /// Marks a pair as touching in this step if it was already; says whether it was. `hint` is
    /// the manifold's entry of touchHints, tried first and kept up to date.
    bool KeepTouching(std::uint64_t key, std::uint32_t& hint);
    /// Keeps a touching pair going, or notes its beginning if it really touches.
    void NoteTouch(const btPersistentManifold& m, Participant* pa, Participant* pb,
                   std::uint32_t& hint);
    /// The pairs that began join the touching list; those apart long enough leave it.
    void MergeBegins();

    PhysicsWorld& outer;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world;

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::unique_ptr<Collider>> colliders;
    Slots<Body, RigidBody> bodyIds;
    Slots<Collider, BoxCollider> colliderIds;
    std::vector<Body*> bodiesInWorld;
    /// Changes of the transforms that parts in the world hang from (Transform::Watch), and
    /// their count when the last step ended: while the two agree, and no body written back by
    /// that step carries other parts below it, every part is where Bullet has it.
    std::uint64_t moves = 0;
    std::uint64_t movesSynced = 0;
    bool carriedMoved = false;
    /// PhysicsWorld::Motion (with the steps run, stepIndex): the moves counted outside the
    /// steps' write-backs up to the last step (those since are moves - movesSynced).
    std::uint64_t outsideMoves = 0;
    /// The bodies the last step wrote back; emptied when any body leaves the world.
    std::vector<RigidBody*> lastStepMoved;
    /// The bodies in the world that are not frozen: the only ones a step can move. A frozen
    /// body is asleep and fixed for Bullet, and only Wake makes it move again.
    std::vector<Body*> awake;
    std::vector<Collider*> collidersInWorld;
    /// A pair that touches, and the last step in which it had a contact point.
    struct Touch {
        std::uint64_t key;
        std::uint64_t lastStep;
    };
    /// Touching pairs after the last step, sorted by key, and the next touching list, built
    /// from it and the pairs that began in the running step.
    std::vector<Touch> touching;
    std::vector<Touch> touchingNext;
    std::uint64_t stepIndex = 0;
    /// By manifold index: where that manifold's pair was found in `touching` last. Only ever a
    /// first guess, checked against the key, so a stale one costs a search and nothing else.
    std::vector<std::uint32_t> touchHints;
    std::vector<Begin> begins;
    /// Scratch of ScanContacts: bodies a push has reached, still to be followed.
    std::vector<Body*> pushed;
    std::uint32_t nextId = 1;
    Vec3 appliedGravity{};
    /// Step length the damping factors were worked out for.
    float stepLength = 0.02f;
    /// Called with the step's length just before Bullet steps, when every body holds the
    /// placement, velocities and mass it steps with. Empty in the game; a benchmark reads the
    /// world here to step the same bodies on Bullet alone. It must not change the world.
    std::function<void(float dt)> beforeBulletStep;
    /// Called inside the step once ScanContacts has woken what was reached, before the
    /// islands are made; the same contract.
    std::function<void()> afterContactScan;
};

}  // namespace platform
