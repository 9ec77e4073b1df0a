// What our physics world handed Bullet in each step of a game, and a raw Bullet world that steps
// the same bodies again from it. The recording is taken just before each Bullet step, where our
// layer has pushed the game's changes in: which objects are in the world and in what order,
// each one's shape, flags, collision groups and material when it comes or changes, and every
// object whose placement, velocities, mass or activation differ from the last recorded ones (the
// bodies that move, and those that came to rest or were woken). Inside the step it also notes
// the bodies the contact scan woke, before the islands are made. The replay puts the raw world
// in that state before each step, untimed, and times Bullet's step alone; inside the step it
// wakes the same bodies at the same point. So the raw side does, step for step, the Bullet work
// of the bodies our layer stepped, and none of the layer's own work: no transform sync, contact
// bookkeeping, resting rule or events, and none of the game. Objects that join after others
// left may stand in another order in its lists than in ours, which can change the order Bullet
// solves them in, not what it solves; the moving bodies are put back to our placements before
// every step, so the two never drift apart. Putting them there is not timed, which can only
// make the raw side look faster.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "bench/RawBullet.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace bench {

/// An object's placement, motion and mass as Bullet steps it.
struct ObjectState {
    std::uint32_t id = 0;
    int activation = 0;
    int collisionFlags = 0;
    float position[3] = {};
    float rotation[4] = {};
    float startPosition[3] = {};
    float startRotation[4] = {};
    float linear[3] = {};
    float angular[3] = {};
    float inverseMass = 0;
    float inverseInertia[3] = {};
    float still = 0;

    bool operator==(const ObjectState&) const = default;
};

/// What an object is, read when it comes into the world or changes.
struct ObjectSetup {
    std::uint32_t id = 0;
    bool body = false;
    bool compound = false;
    int group = 0;
    int mask = 0;
    int bodyFlags = 0;
    float scaling[3] = {};
    float margin = 0;
    float offset[3] = {};
    float friction = 0;
    float restitution = 0;
    float linearDamping = 0;
    float angularDamping = 0;
    float ccdThreshold = 0;
    float ccdRadius = 0;
    float gravity[3] = {};

    bool operator==(const ObjectSetup&) const = default;
};

/// A body the contact scan woke inside a step, with the mass it got back.
struct Woken {
    std::uint32_t id = 0;
    float inverseMass = 0;
    float inverseInertia[3] = {};
};

class StepRecording {
public:
    struct Step {
        float dt = 0;
        /// Index into `orders`, or -1 when the world holds what it held in the last step.
        int order = -1;
        std::size_t setupEnd = 0;
        std::size_t stateEnd = 0;
        std::size_t wokenEnd = 0;
    };

    /// Starts recording every step of `world` (our layer's Bullet side) until Stop.
    void Start(platform::PhysicsWorld::Impl& world) {
        world_ = &world;
        world.beforeBulletStep = [this](float dt) { BeforeStep(dt); };
        world.afterContactScan = [this] { AfterScan(); };
    }
    void Stop() {
        world_->beforeBulletStep = nullptr;
        world_->afterContactScan = nullptr;
    }

    std::vector<Step> steps;
    std::vector<std::vector<std::uint32_t>> orders;
    std::vector<ObjectSetup> setups;
    std::vector<ObjectState> states;
    std::vector<Woken> woken;

private:
    static void Put(float* out, const btVector3& v) {
        for (int i = 0; i < 3; ++i) out[i] = v[i];
    }
    static void Put(float* out, const btQuaternion& q) {
        for (int i = 0; i < 4; ++i) out[i] = q[i];
    }

    static ObjectSetup SetupOf(const btCollisionObject& o) {
        ObjectSetup s;
        s.id = static_cast<std::uint32_t>(o.getUserIndex());
        s.group = o.getBroadphaseHandle()->m_collisionFilterGroup;
        s.mask = o.getBroadphaseHandle()->m_collisionFilterMask;
        const btCollisionShape* shape = o.getCollisionShape();
        const btBoxShape* box = static_cast<const btBoxShape*>(shape);
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            s.compound = true;
            Put(s.offset, compound->getChildTransform(0).getOrigin());
            box = static_cast<const btBoxShape*>(compound->getChildShape(0));
        }
        Put(s.scaling, box->getLocalScaling());
        s.margin = box->getMargin();
        s.friction = o.getFriction();
        s.restitution = o.getRestitution();
        if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
            s.body = true;
            s.bodyFlags = rb->getFlags();
            s.linearDamping = rb->getLinearDamping();
            s.angularDamping = rb->getAngularDamping();
            s.ccdThreshold = rb->getCcdMotionThreshold();
            s.ccdRadius = rb->getCcdSweptSphereRadius();
            Put(s.gravity, rb->getGravity());
        }
        return s;
    }

    static ObjectState StateOf(const btCollisionObject& o) {
        ObjectState s;
        s.id = static_cast<std::uint32_t>(o.getUserIndex());
        s.activation = o.getActivationState();
        s.collisionFlags = o.getCollisionFlags();
        Put(s.position, o.getWorldTransform().getOrigin());
        Put(s.rotation, o.getWorldTransform().getRotation());
        Put(s.startPosition, o.getInterpolationWorldTransform().getOrigin());
        Put(s.startRotation, o.getInterpolationWorldTransform().getRotation());
        if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
            Put(s.linear, rb->getLinearVelocity());
            Put(s.angular, rb->getAngularVelocity());
            s.inverseMass = rb->getInvMass();
            Put(s.inverseInertia, rb->getInvInertiaDiagLocal());
            s.still = rb->getDeactivationTime();
        }
        return s;
    }

    void BeforeStep(float dt) {
        const btCollisionObjectArray& objects = world_->world.getCollisionObjectArray();
        order_.clear();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject& o = *objects[i];
            const auto id = static_cast<std::uint32_t>(o.getUserIndex());
            order_.push_back(id);
            Known& k = known_[id];
            ObjectSetup setup = SetupOf(o);
            if (!k.seen || !(setup == k.setup)) setups.push_back(setup);
            ObjectState state = StateOf(o);
            if (!k.seen || !(state == k.state)) states.push_back(state);
            k = {true, setup, state};
        }
        Step s;
        s.dt = dt;
        if (order_ != lastOrder_) {
            s.order = static_cast<int>(orders.size());
            orders.push_back(order_);
            lastOrder_ = order_;
        }
        s.setupEnd = setups.size();
        s.stateEnd = states.size();
        s.wokenEnd = woken.size();
        steps.push_back(s);
    }

    void AfterScan() {
        // Bodies the scan gave their mass back: they were at rest before the step.
        const btCollisionObjectArray& objects = world_->world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* rb = btRigidBody::upcast(objects[i]);
            if (!rb) continue;
            const Known& k = known_[static_cast<std::uint32_t>(rb->getUserIndex())];
            if (k.state.inverseMass != 0 || rb->getInvMass() == 0) continue;
            Woken w;
            w.id = static_cast<std::uint32_t>(rb->getUserIndex());
            w.inverseMass = rb->getInvMass();
            Put(w.inverseInertia, rb->getInvInertiaDiagLocal());
            woken.push_back(w);
        }
        steps.back().wokenEnd = woken.size();
    }

    struct Known {
        bool seen = false;
        ObjectSetup setup;
        ObjectState state;
    };
    platform::PhysicsWorld::Impl* world_ = nullptr;
    std::unordered_map<std::uint32_t, Known> known_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> lastOrder_;
};

/// Raw Bullet stepping a recording again (see the top of this file).
class ReplayWorld {
public:
    explicit ReplayWorld(const StepRecording& r) : recording_(r) {}
    ~ReplayWorld() {
        for (auto& [id, o] : objects_)
            if (o->inWorld) world_.removeCollisionObject(o->Bullet());
    }

    /// Replays every step; returns the seconds spent in Bullet's steps.
    double Run() {
        double seconds = 0;
        std::size_t setup = 0, state = 0;
        for (const StepRecording::Step& s : recording_.steps) {
            if (s.order >= 0) Reorder(recording_.orders[static_cast<std::size_t>(s.order)]);
            for (; setup < s.setupEnd; ++setup) Configure(recording_.setups[setup]);
            if (s.order >= 0) Enter(recording_.orders[static_cast<std::size_t>(s.order)]);
            for (; state < s.stateEnd; ++state) Place(recording_.states[state]);
            world_.wake = {recording_.woken.data() + wokenFrom_, s.wokenEnd - wokenFrom_};
            const auto start = std::chrono::steady_clock::now();
            world_.stepSimulation(s.dt, 0, s.dt);
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            wokenFrom_ = s.wokenEnd;
        }
        return seconds;
    }

private:
    struct Object {
        btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCollisionObject> fixed;
        ObjectSetup setup;
        bool inWorld = false;
        btCollisionObject* Bullet() { return body ? body.get() : fixed.get(); }
    };

    /// Touch-only stepping that wakes, between collision detection and the islands, the bodies
    /// our layer's contact scan woke in the same step.
    class World : public TouchOnlyWorld {
    public:
        World(ReplayWorld& replay, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
              btCollisionConfiguration* c)
            : TouchOnlyWorld(d, b, s, c), replay_(replay) {}
        /// The bodies to wake in the coming step.
        std::span<const Woken> wake;

    protected:
        void calculateSimulationIslands() override {
            for (const Woken& w : wake) replay_.Wake(w);
            TouchOnlyWorld::calculateSimulationIslands();
        }

    private:
        ReplayWorld& replay_;
    };

    void Wake(const Woken& w) {
        Object& o = Get(w.id);
        if (!o.body) return;
        btVector3 inertia(0, 0, 0);
        for (int i = 0; i < 3; ++i)
            inertia[i] = w.inverseInertia[i] != 0 ? 1.0f / w.inverseInertia[i] : 0;
        o.body->setMassProps(1.0f / w.inverseMass, inertia);
        o.body->updateInertiaTensor();
        o.body->activate(true);
    }

    static btVector3 Vec(const float* v) { return {v[0], v[1], v[2]}; }
    static btQuaternion Rot(const float* q) { return {q[0], q[1], q[2], q[3]}; }

    Object& Get(std::uint32_t id) {
        auto& o = objects_[id];
        if (!o) o = std::make_unique<Object>();
        return *o;
    }

    void Leave(Object& o) {
        if (!o.inWorld) return;
        world_.removeCollisionObject(o.Bullet());
        o.inWorld = false;
    }

    void Join(Object& o) {
        if (o.inWorld) return;
        if (o.body)
            world_.addRigidBody(o.body.get(), o.setup.group, o.setup.mask);
        else
            world_.addCollisionObject(o.fixed.get(), o.setup.group, o.setup.mask);
        if (o.body) o.body->setGravity(Vec(o.setup.gravity));
        o.inWorld = true;
    }

    void Reorder(const std::vector<std::uint32_t>& order) {
        std::unordered_map<std::uint32_t, bool> stays;
        for (std::uint32_t id : order) stays[id] = true;
        for (auto& [id, o] : objects_)
            if (o->inWorld && !stays.count(id)) Leave(*o);
    }

    void Enter(const std::vector<std::uint32_t>& order) {
        for (std::uint32_t id : order) Join(Get(id));
    }

    void Configure(const ObjectSetup& s) {
        Object& o = Get(s.id);
        const bool was = o.inWorld;
        Leave(o);
        o.setup = s;
        o.box.setLocalScaling(Vec(s.scaling));
        o.box.setMargin(s.margin);
        btCollisionShape* shape = &o.box;
        if (s.compound) {
            if (!o.compound) {
                o.compound = std::make_unique<btCompoundShape>(false, 1);
                o.compound->addChildShape(btTransform::getIdentity(), &o.box);
            }
            o.compound->updateChildTransform(
                0, btTransform(btQuaternion::getIdentity(), Vec(s.offset)), true);
            shape = o.compound.get();
        }
        if (s.body) {
            if (!o.body)
                o.body = std::make_unique<btRigidBody>(
                    btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, shape));
            o.body->setCollisionShape(shape);
            o.body->setFlags(s.bodyFlags);
            o.body->setDamping(s.linearDamping, s.angularDamping);
            o.body->setCcdMotionThreshold(s.ccdThreshold);
            o.body->setCcdSweptSphereRadius(s.ccdRadius);
        } else {
            if (!o.fixed) o.fixed = std::make_unique<btCollisionObject>();
            o.fixed->setCollisionShape(shape);
        }
        o.Bullet()->setFriction(s.friction);
        o.Bullet()->setRestitution(s.restitution);
        if (was) Join(o);
    }

    void Place(const ObjectState& s) {
        Object& o = Get(s.id);
        btCollisionObject* c = o.Bullet();
        if (o.body) {
            btRigidBody& b = *o.body;
            btVector3 inertia(0, 0, 0);
            for (int i = 0; i < 3; ++i)
                inertia[i] = s.inverseInertia[i] != 0 ? 1.0f / s.inverseInertia[i] : 0;
            b.setMassProps(s.inverseMass != 0 ? 1.0f / s.inverseMass : 0, inertia);
            b.setLinearVelocity(Vec(s.linear));
            b.setAngularVelocity(Vec(s.angular));
            b.setDeactivationTime(s.still);
        }
        c->setCollisionFlags(s.collisionFlags);
        c->setWorldTransform(btTransform(Rot(s.rotation), Vec(s.position)));
        c->setInterpolationWorldTransform(btTransform(Rot(s.startRotation), Vec(s.startPosition)));
        if (o.body) o.body->updateInertiaTensor();
        c->forceActivationState(s.activation);
        if (o.inWorld) world_.updateSingleAabb(c);
    }

    const StepRecording& recording_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    World world_{*this, &dispatcher_, &broadphase_, &solver_, &config_};
    std::unordered_map<std::uint32_t, std::unique_ptr<Object>> objects_;
    std::size_t wokenFrom_ = 0;
};

}  // namespace bench
