// The physics world on Bullet: who takes part, one step with its transform sync and contact
// bookkeeping, delivery of the events after the step, and ray casts.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

using Impl = PhysicsWorld::Impl;

constexpr float MIN_MASS = 1e-3f;
constexpr float MIN_EXTENT = 1e-4f;
constexpr float BOX_MARGIN = 0.04f;
// Bullet's own thresholds (0.8 and 1.0) would freeze a cube that still drifts visibly.
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
constexpr float SLEEP_DELAY_SECONDS = 0.5f;
// A body at rest wakes when what it touches moves faster than this at the touching point...
constexpr float WAKE_SPEED = SLEEP_LINEAR;
// ...and a hit closing faster than this wakes the two bodies at once, what touches them, and
// what touches those.
constexpr float PUSH_SPEED = 1.0f;
// Contacts a push goes through at once. Beyond them a body wakes when what it touches moves
// against it, a step later, as the push goes on. Waking the whole pile at every hit kept most of
// a crowded board in the solver for the sleep delay after each one, so the cost of a throw grew
// with the board. Over hundreds of simulated games this depth plays as the whole pile did; one
// contact deep does not (fewer merges a throw, lower scores).
constexpr int PUSH_DEPTH = 2;
// The swept sphere lies inside the box, so it never stops a body early; when it stops one, the
// box overlaps what it hit by a tenth of its half extent, which contacts then push back out.
constexpr float CCD_RADIUS_FACTOR = 0.9f;
// A body moving less than its half extent in a step cannot carry its centre past the face of
// what it hits, so contacts push it back the way it came; only faster ones are swept. Sweeping
// much slower ones would hold back a cube pushing another along, since the sweep takes what it
// hits as standing still.
constexpr float CCD_THRESHOLD_FACTOR = 0.75f;

// A sliding or jostled pair loses its contact points for a step now and then; it has parted
// only after this many steps without one (0.06 s: a bounce lower than half a centimetre).
constexpr std::uint64_t PARTING_STEPS = 3;

constexpr int ALL = btBroadphaseProxy::AllFilter;
constexpr int DYNAMIC_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int KINEMATIC_GROUP = btBroadphaseProxy::KinematicFilter;
constexpr int STATIC_GROUP = btBroadphaseProxy::StaticFilter;
constexpr int TRIGGER_GROUP = btBroadphaseProxy::SensorTrigger;
// Static, kinematic and trigger parts never pair among themselves, except that triggers see
// kinematic bodies: only something that moves can enter or touch.
constexpr int DYNAMIC_MASK = ALL;
constexpr int KINEMATIC_MASK = ALL ^ STATIC_GROUP ^ KINEMATIC_GROUP;
constexpr int STATIC_MASK = ALL ^ STATIC_GROUP ^ TRIGGER_GROUP;
constexpr int TRIGGER_MASK = ALL ^ STATIC_GROUP ^ TRIGGER_GROUP;

Impl::Participant* PartOf(const btCollisionObject* o) {
    return static_cast<Impl::Participant*>(o->getUserPointer());
}

/// The participant's id, which each collision object also keeps as its user index, so the
/// pairs of resting parts are known without reaching their participants.
std::uint32_t IdOf(const btCollisionObject* o) {
    return static_cast<std::uint32_t>(o->getUserIndex());
}

Impl::Body* BodyOf(const btCollisionObject* o) {
    Impl::Participant* part = PartOf(o);
    return part ? part->body : nullptr;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

btVector3 VelocityOf(const btCollisionObject* o) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? rb->getLinearVelocity() : btVector3(0, 0, 0);
}

/// Velocity of a body's material at a world point; nothing else moves.
btVector3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition())
              : btVector3(0, 0, 0);
}

btTransform PlacementOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

/// Bullet scales velocity by (1 - d)^dt in a step of dt; our drag is 1 / (1 + drag dt) per step
/// (see RigidBodySettings), so d is chosen to give that factor.
float DampingFor(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

float AbsExtent(float size, float scale) {
    return std::max(std::fabs(size * scale), MIN_EXTENT);
}

/// Drops entry `i` by moving the last one into its place; `index` is the member in which each
/// entry keeps its own position in `list`.
template <class List, class Entry>
void SwapOut(List& list, std::size_t i, std::size_t Entry::*index) {
    std::swap(list[i], list.back());
    (*list[i]).*index = i;
    list.pop_back();
}

}  // namespace

btCollisionShape* Impl::BoxShape::Configure(Vec3 newSize, Vec3 newCenter, Vec3 newScale) {
    size = newSize;
    center = newCenter;
    if (OffCentre() && !compound) {
        compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform::getIdentity(), &box);
    }
    Rescale(newScale);
    return Shape();
}

void Impl::BoxShape::Rescale(Vec3 newScale) {
    scale = newScale;
    btVector3 extent(AbsExtent(size.x, scale.x), AbsExtent(size.y, scale.y),
                     AbsExtent(size.z, scale.z));
    box.setLocalScaling(extent);
    // Bullet keeps the margin inside the box; a margin wider than a thin box would turn it
    // inside out.
    float minHalf = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
    box.setMargin(std::min(BOX_MARGIN, 0.5f * minHalf));
    if (OffCentre())
        compound->updateChildTransform(
            0, btTransform(btQuaternion::getIdentity(), ToBt(center) * ToBt(scale)), true);
}

float Impl::BoxShape::MinHalfExtent() const {
    btVector3 h = box.getHalfExtentsWithMargin();
    return std::min({h.x(), h.y(), h.z()});
}

Impl::Body::Body(Impl& i, RigidBody& o)
    : impl(i),
      owner(o),
      transform(o.GetTransform()),
      body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &shape.box)) {
    part.object = &o.Object();
    part.id = i.nextId++;
    part.body = this;
    body.setUserPointer(&part);
    body.setUserIndex(static_cast<int>(part.id));
    body.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
}

Impl::Collider::Collider(Impl& i, BoxCollider& o) : impl(i), owner(o), transform(o.GetTransform()) {
    part.object = &o.Object();
    part.id = i.nextId++;
    object.setUserPointer(&part);
    object.setUserIndex(static_cast<int>(part.id));
    object.setCollisionShape(&shape.box);
}

Impl::World::World(Impl& impl)
    : btDiscreteDynamicsWorld(&impl.dispatcher, &impl.broadphase, &impl.solver, &impl.config),
      impl_(impl) {}

void Impl::World::createPredictiveContacts(btScalar) {
    // Predictive contacts would push a fast body back before it touches anything, so a pair
    // could begin without ever touching and the impact speed would be gone by the real touch.
    // Swept bodies are still stopped where they would hit (motion clamping in the step).
    releasePredictiveContacts();
}

void Impl::World::calculateSimulationIslands() {
    impl_.ScanContacts();
    if (impl_.afterContactScan) impl_.afterContactScan();
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

Impl::Impl(PhysicsWorld& o) : outer(o), world(*this) {
    world.setForceUpdateAllAabbs(false);
    // A body at rest sleeps after half a second, not Bullet's two: a settled pile that stays
    // awake costs a throw's worth of solver work every step. Bullet keeps this per process, and
    // reads it in every step: it is written once, by the first world made, before any steps, so
    // games on other threads never see it written while they read it.
    [[maybe_unused]] static const bool sleepDelaySet = [] {
        gDeactivationTime = SLEEP_DELAY_SECONDS;
        return true;
    }();
}

Impl::~Impl() {
    // Bullet must let go of every object before the objects go.
    while (!bodiesInWorld.empty()) RemoveBody(*bodiesInWorld.back());
    while (!collidersInWorld.empty()) RemoveCollider(*collidersInWorld.back());
    // The parts outlive their world's entries; their ids must not lead here any more.
    for (auto& b : bodies) {
        b->owner.world_ = nullptr;
        b->owner.id_ = {};
    }
    for (auto& c : colliders) {
        c->owner.world_ = nullptr;
        c->owner.id_ = {};
    }
}

Impl::Body* Impl::Of(const RigidBody& owner) {
    return owner.world_ ? owner.world_->impl_->bodyIds.Find(owner.id_) : nullptr;
}

Impl::Collider* Impl::Of(const BoxCollider& owner) {
    return owner.world_ ? owner.world_->impl_->colliderIds.Find(owner.id_) : nullptr;
}

Impl::Body& Impl::EnsureBody(RigidBody& owner) {
    if (Body* known = Of(owner)) return *known;
    auto entry = std::make_unique<Body>(*this, owner);
    Body& b = *entry;
    b.own = bodies.size();
    bodies.push_back(std::move(entry));
    owner.world_ = &outer;
    owner.id_ = bodyIds.Add(b);
    return b;
}

Impl::Collider& Impl::EnsureCollider(BoxCollider& owner) {
    if (Collider* known = Of(owner)) return *known;
    auto entry = std::make_unique<Collider>(*this, owner);
    Collider& c = *entry;
    c.own = colliders.size();
    colliders.push_back(std::move(entry));
    owner.world_ = &outer;
    owner.id_ = colliderIds.Add(c);
    return c;
}

void Impl::Release(Body& b) {
    if (b.inWorld) RemoveBody(b);
    if (b.collider) b.collider->body = nullptr;
    bodyIds.Remove(b.owner.id_);
    b.owner.world_ = nullptr;
    b.owner.id_ = {};
    SwapOut(bodies, b.own, &Body::own);
}

void Impl::Release(Collider& c) {
    if (c.inWorld) RemoveCollider(c);
    if (Body* b = c.body) {
        b->collider = nullptr;
        if (b->inWorld) Readd(*b);
    }
    colliderIds.Remove(c.owner.id_);
    c.owner.world_ = nullptr;
    c.owner.id_ = {};
    SwapOut(colliders, c.own, &Collider::own);
}

void Impl::AddBody(Body& b) {
    const RigidBodySettings& s = b.owner.Settings();

    BoxCollider* source = nullptr;
    for (const auto& behaviour : b.part.object->Behaviours()) {
        auto* bc = dynamic_cast<BoxCollider*>(behaviour.get());
        if (bc && !bc->isTrigger) {
            source = bc;
            break;
        }
    }
    if (b.collider && &b.collider->owner != source) {
        b.collider->body = nullptr;
        b.collider = nullptr;
    }
    if (source) {
        Collider& c = EnsureCollider(*source);
        MERGELANE_ASSERT(!c.body || c.body == &b, "an object carries one RigidBody at most");
        if (c.inWorld) RemoveCollider(c);
        c.body = &b;
        b.collider = &c;
    }
    // Without a collider the body touches nothing, and a unit box only gives it inertia.
    const bool collides = source && source->IsActiveAndEnabled();
    b.body.setCollisionShape(b.shape.Configure(source ? source->size : Vec3::One(),
                                               source ? source->center : Vec3::Zero(),
                                               b.transform.LossyScale()));
    btTransform placement = PlacementOf(b.transform);
    b.body.setWorldTransform(placement);
    b.body.setInterpolationWorldTransform(placement);
    b.version = b.transform.Version();

    int flags = b.body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body.setCollisionFlags(flags);
    ApplyMass(b);
    ApplyDamping(b);
    ApplyContinuous(b);
    ApplyGravity(b);
    b.body.setFriction(source ? source->friction : 0);
    b.body.setRestitution(source ? source->restitution : 0);

    int group = s.isKinematic ? KINEMATIC_GROUP : DYNAMIC_GROUP;
    int mask = !collides ? 0 : (s.isKinematic ? KINEMATIC_MASK : DYNAMIC_MASK);
    world.addRigidBody(&b.body, group, mask);
    b.body.forceActivationState(s.isKinematic || !s.canSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body.setDeactivationTime(0);
    b.frozen = false;

    b.inWorld = true;
    b.slot = bodiesInWorld.size();
    bodiesInWorld.push_back(&b);
    b.awakeSlot = awake.size();
    awake.push_back(&b);
    b.transform.Watch(moves);
}

void Impl::RemoveBody(Body& b) {
    world.removeRigidBody(&b.body);
    b.body.clearForces();
    b.part.leaves++;
    b.inWorld = false;
    SwapOut(bodiesInWorld, b.slot, &Body::slot);
    if (!b.frozen) SwapOut(awake, b.awakeSlot, &Body::awakeSlot);
    b.transform.Unwatch();
    ForgetPairs(b.part.id);
    ++outsideMoves;
    lastStepMoved.clear();
}

void Impl::Readd(Body& b) {
    if (!b.inWorld) return;
    RemoveBody(b);
    AddBody(b);
}

void Impl::AddCollider(Collider& c) {
    const BoxCollider& bc = c.owner;
    c.part.trigger = bc.isTrigger;
    c.object.setCollisionShape(c.shape.Configure(bc.size, bc.center, c.transform.LossyScale()));
    c.object.setWorldTransform(PlacementOf(c.transform));
    c.version = c.transform.Version();
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (bc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object.setCollisionFlags(flags);
    c.object.setFriction(bc.friction);
    c.object.setRestitution(bc.restitution);
    world.addCollisionObject(&c.object, bc.isTrigger ? TRIGGER_GROUP : STATIC_GROUP,
                             bc.isTrigger ? TRIGGER_MASK : STATIC_MASK);
    // Asleep, as Bullet keeps static bodies: pairs with resting bodies then cost nothing.
    c.object.forceActivationState(ISLAND_SLEEPING);

    c.inWorld = true;
    c.slot = collidersInWorld.size();
    collidersInWorld.push_back(&c);
    c.transform.Watch(moves);

    // Bodies at rest under a volume shown again must still be seen to enter it.
    btVector3 min, max;
    c.object.getCollisionShape()->getAabb(c.object.getWorldTransform(), min, max);
    WakeIn(min, max);
}

void Impl::RemoveCollider(Collider& c) {
    world.removeCollisionObject(&c.object);
    c.part.leaves++;
    c.inWorld = false;
    SwapOut(collidersInWorld, c.slot, &Collider::slot);
    c.transform.Unwatch();
    ForgetPairs(c.part.id);
}

void Impl::ForgetPairs(std::uint32_t id) {
    std::erase_if(touching, [id](const Touch& t) {
        return static_cast<std::uint32_t>(t.key >> 32) == id ||
               static_cast<std::uint32_t>(t.key) == id;
    });
}

void Impl::ApplyMass(Body& b) {
    const RigidBodySettings& s = b.owner.Settings();
    if (s.isKinematic) {
        b.body.setMassProps(0, btVector3(0, 0, 0));
        // A zero mass makes Bullet call the body static, which would stop it tracking motion.
        b.body.setCollisionFlags(
            (b.body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        float mass = s.mass > MIN_MASS ? s.mass : MIN_MASS;
        btVector3 inertia(0, 0, 0);
        b.body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.body.setMassProps(mass, inertia);
    }
    b.body.updateInertiaTensor();
}

void Impl::ApplyGravity(Body& b) {
    const bool use = b.owner.Settings().useGravity;
    int flags = b.body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    b.body.setFlags(use ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    b.body.setGravity(use ? world.getGravity() : btVector3(0, 0, 0));
}

void Impl::ApplyDamping(Body& b) {
    const RigidBodySettings& s = b.owner.Settings();
    b.body.setDamping(DampingFor(s.drag, stepLength), DampingFor(s.angularDrag, stepLength));
}

void Impl::ApplyContinuous(Body& b) {
    const RigidBodySettings& s = b.owner.Settings();
    if (!s.continuousCollision || s.isKinematic) {
        b.body.setCcdMotionThreshold(0);
        b.body.setCcdSweptSphereRadius(0);
        return;
    }
    float h = b.shape.MinHalfExtent();
    b.body.setCcdMotionThreshold(h * CCD_THRESHOLD_FACTOR);
    b.body.setCcdSweptSphereRadius(h * CCD_RADIUS_FACTOR);
}

void Impl::MoveToTransform(Body& b, bool teleport) {
    btTransform placement = PlacementOf(b.transform);
    b.body.setWorldTransform(placement);
    // A kinematic body moved by its transform keeps the old placement here, so the step works
    // out the velocity with which it pushes others.
    if (teleport || !b.owner.Settings().isKinematic)
        b.body.setInterpolationWorldTransform(placement);
    Vec3 scale = b.transform.LossyScale();
    if (!(scale == b.shape.scale)) {
        b.shape.Rescale(scale);
        ApplyMass(b);
        ApplyContinuous(b);
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body.getBroadphaseHandle(),
                                                                  &dispatcher);
    }
    Wake(b);
    world.updateSingleAabb(&b.body);
}

void Impl::MoveToTransform(Collider& c) {
    const btTransform placement = PlacementOf(c.transform);
    Vec3 scale = c.transform.LossyScale();
    // A transform written with the placement it had (a tween holding a field where it is) moves
    // nothing, and wakes nothing that rests on it.
    if (placement == c.object.getWorldTransform() && scale == c.shape.scale) return;
    btVector3 oldMin, oldMax;
    c.object.getCollisionShape()->getAabb(c.object.getWorldTransform(), oldMin, oldMax);
    c.object.setWorldTransform(placement);
    if (!(scale == c.shape.scale)) {
        c.shape.Rescale(scale);
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c.object.getBroadphaseHandle(),
                                                                  &dispatcher);
    }
    world.updateSingleAabb(&c.object);
    btVector3 min, max;
    c.object.getCollisionShape()->getAabb(c.object.getWorldTransform(), min, max);
    // Bodies asleep where it was must notice it left; those where it is now, that it came.
    WakeIn(oldMin, oldMax);
    WakeIn(min, max);
}

void Impl::WakeIn(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            Participant* part = PartOf(o);
            if (part && part->body && !part->body->owner.Settings().isKinematic)
                part->body->impl.Wake(*part->body);
            return true;
        }
    } waker;
    broadphase.aabbTest(min, max, waker);
}

void Impl::Wake(Body& b) {
    if (b.frozen) {
        b.frozen = false;
        ApplyMass(b);
        if (b.inWorld) {
            b.awakeSlot = awake.size();
            awake.push_back(&b);
        }
    }
    b.body.activate(true);
}

void Impl::Freeze(Body& b) {
    // A body of no mass is fixed for Bullet: it joins no island, so the pile it rests in is
    // not solved again until something reaches it (ScanContacts), and what moves against it
    // meets it as a wall until then.
    // Only a listed body is frozen: the step freezes from the list, and RigidBody::Sleep
    // places the body first, which wakes it.
    MERGELANE_ASSERT(!b.frozen && b.inWorld, "froze a body that is not awake in the world");
    SwapOut(awake, b.awakeSlot, &Body::awakeSlot);
    b.frozen = true;
    b.body.setLinearVelocity(btVector3(0, 0, 0));
    b.body.setAngularVelocity(btVector3(0, 0, 0));
    b.body.clearForces();
    b.body.setMassProps(0, btVector3(0, 0, 0));
    b.body.updateInertiaTensor();
    b.body.forceActivationState(ISLAND_SLEEPING);
}

void Impl::ScanContacts() {
    // Bullet sleeps and wakes a whole island of touching bodies at once, so one moving cube
    // kept a settled pile of forty in the solver. Here a body rests on its own and wakes only
    // when something reaches it. The same pass over the manifolds finds the pairs that begin:
    // waking changes neither a contact point nor a velocity, so they are those the solver sees.
    // Marks carry the step's number, so none needs clearing.
    ++stepIndex;
    pushed.clear();
    begins.clear();
    const int count = dispatcher.getNumManifolds();
    if (touchHints.size() < static_cast<std::size_t>(count))
        touchHints.resize(static_cast<std::size_t>(count), 0);
    auto push = [&](Body* b, int depth) {
        if (!b || b->pushedStep == stepIndex || b->owner.Settings().isKinematic) return false;
        b->pushedStep = stepIndex;
        b->pushDepth = depth;
        pushed.push_back(b);
        return true;
    };
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        std::uint32_t& hint = touchHints[static_cast<std::size_t>(i)];
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) {
            // Neither side moves (what rests has no velocity), so collision detection left the
            // manifold as it was in the last step and nothing wakes: the pair only goes on
            // touching if it did. Most of a settled board is such pairs.
            KeepTouching(PairKey(IdOf(m->getBody0()), IdOf(m->getBody1())), hint);
            continue;
        }
        Participant* pa = PartOf(m->getBody0());
        Participant* pb = PartOf(m->getBody1());
        if (!pa || !pb) continue;
        if (pa->object != pb->object) NoteTouch(*m, pa, pb, hint);
        Body* a = pa->body;
        Body* b = pb->body;
        // Fixed parts never move, and triggers are never bodies.
        if (!a || !b) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        btVector3 relative = PointVelocity(m->getBody0(), p.getPositionWorldOnA()) -
                             PointVelocity(m->getBody1(), p.getPositionWorldOnB());
        if (-relative.dot(p.m_normalWorldOnB) > PUSH_SPEED) {
            push(a, 0);
            push(b, 0);
        } else if (relative.length2() > WAKE_SPEED * WAKE_SPEED) {
            if (a->frozen) Wake(*a);
            if (b->frozen) Wake(*b);
        }
    }
    MergeBegins();
    if (pushed.empty()) return;
    // One pass over the manifolds for each contact of depth, so a push goes exactly that deep
    // whatever order Bullet keeps the manifolds in.
    for (int depth = 1; depth <= PUSH_DEPTH; ++depth) {
        bool grew = false;
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            Body* a = BodyOf(m->getBody0());
            Body* b = BodyOf(m->getBody1());
            if (!a || !b || (a->pushedStep == stepIndex) == (b->pushedStep == stepIndex)) continue;
            Body* from = a->pushedStep == stepIndex ? a : b;
            if (from->pushDepth == depth - 1) grew |= push(from == a ? b : a, depth);
        }
        if (!grew) break;
    }
    for (Body* b : pushed)
        if (b->frozen) Wake(*b);
}

bool Impl::KeepTouching(std::uint64_t key, std::uint32_t& hint) {
    // Bullet keeps its manifolds in the same order from step to step, and most pairs go on
    // touching, so the place a manifold's pair had in the list in the last step is tried first;
    // the search is for the pairs that moved in the list or are new to the manifold.
    if (hint < touching.size() && touching[hint].key == key) {
        touching[hint].lastStep = stepIndex;
        return true;
    }
    auto found = std::lower_bound(touching.begin(), touching.end(), key,
                                  [](const Touch& t, std::uint64_t k) { return t.key < k; });
    if (found == touching.end() || found->key != key) return false;
    found->lastStep = stepIndex;
    hint = static_cast<std::uint32_t>(found - touching.begin());
    return true;
}

void Impl::NoteTouch(const btPersistentManifold& m, Participant* pa, Participant* pb,
                     std::uint32_t& hint) {
    // Any point, even one kept a little apart, keeps a touching pair going.
    const std::uint64_t key = PairKey(pa->id, pb->id);
    if (KeepTouching(key, hint)) return;
    const int points = m.getNumContacts();
    int deepest = 0;
    for (int p = 1; p < points; ++p)
        if (m.getContactPoint(p).getDistance() < m.getContactPoint(deepest).getDistance())
            deepest = p;
    // Bullet keeps points a little apart too; only a real touch starts a pair.
    const btManifoldPoint& point = m.getContactPoint(deepest);
    if (point.getDistance() > 0) return;
    float speed = (VelocityOf(m.getBody0()) - VelocityOf(m.getBody1())).length();
    btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    bool swap = pb->trigger || (!pa->trigger && pb->id < pa->id);
    if (swap) std::swap(pa, pb);
    begins.push_back({key, pa, pb, speed, at});
}

void Impl::MergeBegins() {
    // A pair of compound shapes may have several manifolds; it begins once.
    std::stable_sort(begins.begin(), begins.end(),
                     [](const Begin& x, const Begin& y) { return x.key < y.key; });
    begins.erase(std::unique(begins.begin(), begins.end(),
                             [](const Begin& x, const Begin& y) { return x.key == y.key; }),
                 begins.end());

    auto parted = [&](const Touch& t) { return stepIndex - t.lastStep >= PARTING_STEPS; };
    if (begins.empty()) {
        // Most steps begin nothing: the pairs apart long enough leave, in place.
        std::erase_if(touching, parted);
        return;
    }
    // Merge: the pairs that began now join; the others stay until they have been apart long
    // enough. Both lists are sorted, so the touching list stays sorted without a sort.
    touchingNext.clear();
    auto old = touching.begin();
    auto keep = [&](const Touch& t) {
        if (!parted(t)) touchingNext.push_back(t);
    };
    for (const Begin& begin : begins) {
        for (; old != touching.end() && old->key < begin.key; ++old) keep(*old);
        touchingNext.push_back({begin.key, stepIndex});
    }
    for (; old != touching.end(); ++old) keep(*old);
    std::swap(touching, touchingNext);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    impl_->world.setGravity(ToBt(gravity));
    impl_->appliedGravity = gravity;
}

PhysicsWorld::~PhysicsWorld() = default;

std::vector<PhysicsEvent> PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    if (!(dt > 0)) return {};
    if (!(gravity == w.appliedGravity)) {
        w.world.setGravity(ToBt(gravity));
        w.appliedGravity = gravity;
    }
    if (dt != w.stepLength) {
        w.stepLength = dt;
        for (Impl::Body* b : w.bodiesInWorld) w.ApplyDamping(*b);
    }

    // Game code moves transforms between steps; the parts it moved, or whose parents it moved,
    // follow them into Bullet. Most steps nothing of the world's was moved, and no part is read.
    if (w.moves != w.movesSynced || w.carriedMoved) {
        for (Impl::Body* b : w.bodiesInWorld) {
            std::uint64_t version = b->transform.Version();
            if (version != b->version) {
                w.MoveToTransform(*b, false);
                b->version = version;
            }
        }
        for (Impl::Collider* c : w.collidersInWorld) {
            std::uint64_t version = c->transform.Version();
            if (version != c->version) {
                w.MoveToTransform(*c);
                c->version = version;
            }
        }
    }
    w.carriedMoved = false;
    w.outsideMoves += w.moves - w.movesSynced;
    w.lastStepMoved.clear();

    w.begins.clear();
    if (w.beforeBulletStep) w.beforeBulletStep(dt);
    w.world.stepSimulation(dt, 0, dt);

    // Only bodies that are not frozen can have moved: resting ones are most of a board, and a
    // frozen body is fixed and asleep for Bullet until Wake, which lists it again. A body that
    // fell asleep in this step still moved in it. Walked from the back, so a body frozen here
    // trades places only with one already seen.
    for (std::size_t i = w.awake.size(); i-- > 0;) {
        Impl::Body* b = w.awake[i];
        const RigidBodySettings& s = b->owner.Settings();
        if (s.isKinematic) continue;
        const int state = b->body.getActivationState();
        if (state == ISLAND_SLEEPING ||
            (state != DISABLE_DEACTIVATION && b->body.getDeactivationTime() > gDeactivationTime))
            w.Freeze(*b);
        if (s.maxAngularVelocity > 0) {
            btVector3 spin = b->body.getAngularVelocity();
            btScalar length2 = spin.length2();
            if (length2 > s.maxAngularVelocity * s.maxAngularVelocity)
                b->body.setAngularVelocity(spin * (s.maxAngularVelocity / std::sqrt(length2)));
        }
        const btTransform& t = b->body.getWorldTransform();
        b->transform.SetPosition(ToVec(t.getOrigin()));
        b->transform.SetRotation(ToQuat(t.getRotation()));
        b->version = b->transform.Version();
        w.lastStepMoved.push_back(&b->owner);
        // Parts below a moving body move with it, and must follow it into Bullet next step.
        if (b->transform.Watches() > 1) {
            w.carriedMoved = true;
            ++w.outsideMoves;
        }
    }
    w.movesSynced = w.moves;

    std::vector<PhysicsEvent> events;
    events.reserve(w.begins.size());
    for (const Impl::Begin& begin : w.begins) {
        PhysicsEvent& e = events.emplace_back();
        e.kind = begin.a->trigger || begin.b->trigger ? PhysicsEvent::Kind::Trigger
                                                      : PhysicsEvent::Kind::Contact;
        e.a = ObjectRef<SceneObject>(begin.a->object);
        e.b = ObjectRef<SceneObject>(begin.b->object);
        e.relativeSpeed = begin.speed;
        e.point = ToVec(begin.point);
        e.aLeaves = begin.a->leaves;
        e.bLeaves = begin.b->leaves;
        e.aLeaveCount = &begin.a->leaves;
        e.bLeaveCount = &begin.b->leaves;
    }
    return events;
}

namespace {

/// Whether a side of an event still takes part: alive, active, and never out of the world since.
SceneObject* Receiver(const ObjectRef<SceneObject>& ref, std::uint32_t leaves,
                      const std::uint32_t* leaveCount) {
    SceneObject* o = ref.Get();
    if (!o || !o->ActiveInHierarchy() || !leaveCount || *leaveCount != leaves) return nullptr;
    return o;
}

template <class Call>
void Notify(const ObjectRef<SceneObject>& ref, std::uint32_t leaves,
            const std::uint32_t* leaveCount, Call call) {
    // By index and checked each time: a handler may add behaviours or disable the object.
    for (std::size_t i = 0;; ++i) {
        SceneObject* o = Receiver(ref, leaves, leaveCount);
        if (!o || i >= o->Behaviours().size()) return;
        Behaviour& b = *o->Behaviours()[i];
        if (b.IsActiveAndEnabled()) call(b);
    }
}

}  // namespace

void PhysicsWorld::Deliver(const std::vector<PhysicsEvent>& events) {
    for (const PhysicsEvent& e : events) {
        if (e.kind == PhysicsEvent::Kind::Contact) {
            Notify(e.a, e.aLeaves, e.aLeaveCount, [&](Behaviour& b) {
                b.OnCollisionEnter(Collision{e.b, e.relativeSpeed, e.point});
            });
            Notify(e.b, e.bLeaves, e.bLeaveCount, [&](Behaviour& b) {
                b.OnCollisionEnter(Collision{e.a, e.relativeSpeed, e.point});
            });
        } else {
            Notify(e.a, e.aLeaves, e.aLeaveCount, [&](Behaviour& b) {
                if (SceneObject* other = e.b.Get()) b.OnTriggerEnter(*other);
            });
            Notify(e.b, e.bLeaves, e.bLeaveCount, [&](Behaviour& b) {
                if (SceneObject* other = e.a.Get()) b.OnTriggerEnter(*other);
            });
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                bool includeTriggers) const {
    Vec3 direction = ray.direction.Normalized();
    if (direction == Vec3::Zero() || !(maxDistance > 0)) return std::nullopt;
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = DYNAMIC_GROUP;
    result.m_collisionFilterMask = includeTriggers ? ALL : ALL ^ TRIGGER_GROUP;
    impl_->world.rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;
    const Impl::Participant* part = PartOf(result.m_collisionObject);
    if (!part) return std::nullopt;
    RaycastHit hit;
    hit.object = ObjectRef<SceneObject>(part->object);
    hit.point = ToVec(result.m_hitPointWorld);
    hit.normal = ToVec(result.m_hitNormalWorld.normalized());
    hit.distance = result.m_closestHitFraction * maxDistance;
    return hit;
}

void PhysicsWorld::Add(RigidBody& body) {
    Impl::Body& b = impl_->EnsureBody(body);
    if (!b.inWorld) impl_->AddBody(b);
}

void PhysicsWorld::Remove(RigidBody& body) {
    Impl::Body* b = Impl::Of(body);
    if (b && b->inWorld) impl_->RemoveBody(*b);
}

void PhysicsWorld::Add(BoxCollider& collider) {
    Impl::Collider& c = impl_->EnsureCollider(collider);
    RigidBody* rb = collider.isTrigger ? nullptr : collider.Object().GetBehaviour<RigidBody>();
    if (c.body && !rb) {
        // No longer a body's shape (it became a trigger): the body goes on without it.
        Impl::Body* was = c.body;
        was->collider = nullptr;
        c.body = nullptr;
        impl_->Readd(*was);
    }
    if (rb) {
        Impl::Body* b = Impl::Of(*rb);
        if (b && (!b->collider || b->collider == &c)) {
            c.body = b;
            b->collider = &c;
            impl_->Readd(*b);
        }
        return;
    }
    if (!c.inWorld) impl_->AddCollider(c);
}

void PhysicsWorld::Remove(BoxCollider& collider) {
    Impl::Collider* c = Impl::Of(collider);
    if (!c) return;
    if (c->inWorld) impl_->RemoveCollider(*c);
    // A body that stays gets no shape to touch with; one that is leaving anyway is left alone.
    if (c->body && c->body->inWorld && c->body->owner.IsActiveAndEnabled()) impl_->Readd(*c->body);
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodiesInWorld.size();
}

PhysicsWorld::Motion PhysicsWorld::GetMotion() const {
    const Impl& w = *impl_;
    // Each step is one Bullet step, and its contact scan counts it.
    return {w.stepIndex, w.outsideMoves + (w.moves - w.movesSynced)};
}

const std::vector<RigidBody*>& PhysicsWorld::LastStepMoved() const {
    return impl_->lastStepMoved;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           bool includeTriggers) {
    return EngineContext::Running().Service<PhysicsWorld>().Raycast(ray, maxDistance,
                                                                    includeTriggers);
}

}  // namespace platform
