// One fixed physics step as the game pays for it (our layer through the engine's PhysicsWorld:
// transform sync, the Bullet step, contact bookkeeping, write-back and delivery) against raw
// Bullet stepping the same boxes in the same process. Prints ours / raw for each box count.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/RatioMain.h"
#include "bench/RawBullet.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace {

using platform::Vec3;

constexpr float EDGE = 1.6f;
constexpr float STEP = 0.02f;
constexpr float FRICTION = 0.5f;
constexpr float ANGULAR_DRAG = 0.05f;
constexpr double MAX_RATIO = 1.10;

/// Stacks three high on a grid, each box a little off the one below, so the pile keeps
/// working without falling.
std::vector<Vec3> Layout(int count) {
    const int stacks = (count + 2) / 3;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(stacks))));
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        int stack = i / 3, level = i % 3;
        float x = static_cast<float>(stack % side) * 2.0f + 0.05f * static_cast<float>(level);
        float z = static_cast<float>(stack / side) * 2.0f;
        out.push_back({x, EDGE / 2 + EDGE * static_cast<float>(level), z});
    }
    return out;
}

/// The boxes as the game makes them: scene objects with a RigidBody and a BoxCollider.
class Ours {
public:
    explicit Ours(int count) : engine_(platform::EngineConfig{}) {
        engine_.RegisterScene("Pile", [count](platform::Scene& s) {
            platform::SceneObject& floor = s.CreateObject("floor");
            floor.GetTransform().SetPosition({0, -0.5f, 0});
            auto& fc = floor.AddBehaviour<platform::BoxCollider>();
            fc.size = {400, 1, 400};
            fc.friction = FRICTION;
            platform::RigidBodySettings settings;
            settings.angularDrag = ANGULAR_DRAG;
            settings.canSleep = false;
            for (Vec3 p : Layout(count)) {
                platform::SceneObject& box = s.CreateObject("box");
                box.GetTransform().SetPosition(p);
                box.AddBehaviour<platform::RigidBody>(settings);
                auto& c = box.AddBehaviour<platform::BoxCollider>();
                c.size = {EDGE, EDGE, EDGE};
                c.friction = FRICTION;
            }
        });
        engine_.LoadSceneNow("Pile");
    }

    void Step() { platform::PhysicsWorld::Deliver(engine_.GetPhysics().Step(STEP)); }

    std::vector<Vec3> Positions() {
        std::vector<Vec3> out;
        for (const auto& o : engine_.GetScene().Objects())
            if (o->GetBehaviour<platform::RigidBody>()) out.push_back(o->GetTransform().Position());
        return out;
    }

private:
    platform::Engine engine_;
};

/// The same boxes straight on Bullet, set up and stepped as our layer sets them up and steps them
/// (no predictive contacts).
class Raw {
public:
    explicit Raw(int count) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        floor_.setCollisionShape(&floorShape_);
        floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor_.setFriction(FRICTION);
        world_.addCollisionObject(&floor_);
        floor_.forceActivationState(ISLAND_SLEEPING);
        // Our layer's angular drag as Bullet's per-second damping.
        const float angularDamping = bench::BulletDamping(ANGULAR_DRAG, STEP);
        for (Vec3 p : Layout(count)) {
            btVector3 inertia;
            box_.calculateLocalInertia(1.0f, inertia);
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &box_, inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
            body->setFriction(FRICTION);
            body->setDamping(0, angularDamping);
            body->setCcdMotionThreshold(0.75f * EDGE / 2);
            body->setCcdSweptSphereRadius(0.9f * EDGE / 2);
            world_.addRigidBody(body.get());
            body->forceActivationState(DISABLE_DEACTIVATION);
            bodies_.push_back(std::move(body));
        }
    }
    ~Raw() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        world_.removeCollisionObject(&floor_);
    }

    void Step() { world_.stepSimulation(STEP, 0, STEP); }

    std::vector<Vec3> Positions() const {
        std::vector<Vec3> out;
        for (const auto& b : bodies_) {
            const btVector3& o = b->getWorldTransform().getOrigin();
            out.push_back({o.x(), o.y(), o.z()});
        }
        return out;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    bench::TouchOnlyWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btBoxShape floorShape_{btVector3(200, 0.5f, 200)};
    btCollisionObject floor_;
    btBoxShape box_{btVector3(EDGE / 2, EDGE / 2, EDGE / 2)};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

float LargestGap(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float gap = a.size() == b.size() ? 0.0f : INFINITY;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        gap = std::max(gap, platform::Distance(a[i], b[i]));
    return gap;
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Ours ours(count);
    Raw raw(count);
    // Settled piles: the timed steps are the steady work of boxes resting on each other.
    for (int i = 0; i < 100; ++i) {
        ours.Step();
        raw.Step();
    }
    bench::TimeTurnAbout(
        state, [&] { ours.Step(); }, [&] { raw.Step(); });
    // Same bodies, same set-up: the two piles should still lie the same way.
    state.counters["gap"] = LargestGap(ours.Positions(), raw.Positions());
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(60)
    ->Arg(120)
    ->Arg(240)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, "One physics step", MAX_RATIO);
}
