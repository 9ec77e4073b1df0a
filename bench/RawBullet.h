// The raw Bullet worlds the ratio benchmarks measure our physics layer against. Each does the
// Bullet work our layer asks for and nothing of its own: steps without the predictive-contact
// pass (our layer skips it: a pair begins only when it really touches), and, on the resting
// board, bodies at rest fixed in place one by one and woken by what reaches them, as our layer
// keeps them. What our layer adds on top (transform sync, contact bookkeeping, events, the
// behaviours) is what the ratios show.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bench {

/// Steps as our layer does: no predictive contacts.
class TouchOnlyWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

/// Touch-only, and with our layer's rule for bodies at rest: one that has been still for the
/// sleep delay is given no mass (Bullet then leaves it out of every island and the solver), and
/// gets its mass back when something touching it moves faster than the wake speed, or when a
/// hit closing faster than the push speed reaches it through at most the push depth of touching
/// bodies. The speeds and the depth are our layer's; `Frozen` says how many rest, so a benchmark
/// can check both sides rest alike.
class RestingWorld : public TouchOnlyWorld {
public:
    static constexpr float WAKE_SPEED = 0.1f;
    static constexpr float PUSH_SPEED = 1.0f;
    static constexpr int PUSH_DEPTH = 2;

    using TouchOnlyWorld::TouchOnlyWorld;

    /// Bodies that take part in the rule, with the mass each gets back when woken.
    void Track(btRigidBody& body, float mass) {
        // The user index leads from Bullet's objects to their entries at no search.
        body.setUserIndex(static_cast<int>(tracked_.size()));
        tracked_.push_back({&body, mass});
    }

    /// One step, then the bodies that came to rest in it are fixed in place.
    void Step(btScalar dt) {
        for (Entry& e : tracked_) e.wasActive = e.body->isActive();
        stepSimulation(dt, 0, dt);
        for (Entry& e : tracked_) {
            if (e.frozen || (!e.wasActive && !e.body->isActive())) continue;
            const int state = e.body->getActivationState();
            if (state == ISLAND_SLEEPING || (state != DISABLE_DEACTIVATION &&
                                             e.body->getDeactivationTime() > gDeactivationTime))
                Freeze(e);
        }
    }

    int Frozen() const {
        int n = 0;
        for (const Entry& e : tracked_) n += e.frozen ? 1 : 0;
        return n;
    }

    /// Gives a body its mass back and wakes it (a throw, a hop).
    void Wake(btRigidBody& body) {
        if (Entry* e = Of(&body)) Wake(*e);
    }

protected:
    void calculateSimulationIslands() override {
        WakeTouched();
        TouchOnlyWorld::calculateSimulationIslands();
    }

private:
    struct Entry {
        btRigidBody* body;
        float mass;
        bool frozen = false;
        bool wasActive = false;
        bool pushed = false;
        int depth = 0;
    };

    Entry* Of(const btCollisionObject* o) {
        const int i = o->getUserIndex();
        if (i < 0 || i >= static_cast<int>(tracked_.size())) return nullptr;
        Entry& e = tracked_[static_cast<std::size_t>(i)];
        return e.body == o ? &e : nullptr;
    }

    static void Freeze(Entry& e) {
        e.frozen = true;
        e.body->setLinearVelocity(btVector3(0, 0, 0));
        e.body->setAngularVelocity(btVector3(0, 0, 0));
        e.body->clearForces();
        e.body->setMassProps(0, btVector3(0, 0, 0));
        e.body->updateInertiaTensor();
        e.body->forceActivationState(ISLAND_SLEEPING);
    }

    static void Wake(Entry& e) {
        if (e.frozen) {
            e.frozen = false;
            btVector3 inertia;
            e.body->getCollisionShape()->calculateLocalInertia(e.mass, inertia);
            e.body->setMassProps(e.mass, inertia);
            e.body->updateInertiaTensor();
        }
        e.body->activate(true);
    }

    static btVector3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
        const btRigidBody* rb = btRigidBody::upcast(o);
        return rb ? rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition())
                  : btVector3(0, 0, 0);
    }

    void WakeTouched() {
        btDispatcher& d = *getDispatcher();
        const int count = d.getNumManifolds();
        pushed_.clear();
        std::vector<Entry*>& pushed = pushed_;
        for (Entry& e : tracked_) e.pushed = false;
        auto push = [&](Entry* e, int depth) {
            if (!e || e->pushed) return false;
            e->pushed = true;
            e->depth = depth;
            pushed.push_back(e);
            return true;
        };
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            Entry* a = Of(m->getBody0());
            Entry* b = Of(m->getBody1());
            if (!a || !b) continue;
            const btManifoldPoint& p = m->getContactPoint(0);
            const btVector3 relative = PointVelocity(m->getBody0(), p.getPositionWorldOnA()) -
                                       PointVelocity(m->getBody1(), p.getPositionWorldOnB());
            if (-relative.dot(p.m_normalWorldOnB) > PUSH_SPEED) {
                push(a, 0);
                push(b, 0);
            } else if (relative.length2() > WAKE_SPEED * WAKE_SPEED) {
                if (a->frozen) Wake(*a);
                if (b->frozen) Wake(*b);
            }
        }
        for (int depth = 1; depth <= PUSH_DEPTH && !pushed.empty(); ++depth) {
            bool grew = false;
            for (int i = 0; i < count; ++i) {
                const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
                if (m->getNumContacts() == 0) continue;
                Entry* a = Of(m->getBody0());
                Entry* b = Of(m->getBody1());
                if (!a || !b || a->pushed == b->pushed) continue;
                Entry* from = a->pushed ? a : b;
                if (from->depth == depth - 1) grew |= push(from == a ? b : a, depth);
            }
            if (!grew) break;
        }
        for (Entry* e : pushed)
            if (e->frozen) Wake(*e);
    }

    std::vector<Entry> tracked_;
    std::vector<Entry*> pushed_;
};

}  // namespace bench
