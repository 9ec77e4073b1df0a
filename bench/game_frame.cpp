// One whole headless frame of the gameplay scene "Main" (every behaviour, the physics steps, the
// contact rules) against raw Bullet stepping the same bodies in the same process, with the same
// step, damping, contact margins and sleeping of static parts, and with resting cubes fixed in
// place one by one as our layer keeps them (bench/RawBullet.h). Two boards: 60 cubes at rest and
// one in flight, and 60 cubes kept hopping so that all of them are awake. Prints ours / raw, and
// fails when the two worlds did not end with their cubes in the same places and as many at rest.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/GameplayBoard.h"
#include "bench/RatioMain.h"
#include "bench/RawBullet.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "scenes/CubeTemplate.h"

namespace {

using bench::FRAME;
using bench::FRAMES_PER_HOP;
using bench::FRAMES_PER_THROW;
using bench::HOP_SPEED;
using bench::SETTLE_FRAMES;
using bench::THROW_SPEED;
using platform::Quat;
using platform::Vec3;
using Game = bench::GameplayBoard;
namespace field = scenes::field;

/// Board sizes of the scaling table; the limits hold for the middle one, a full game's board.
constexpr int SCALES[] = {30, 60, 120};
constexpr int LIMITED_SCALE = 60;

constexpr float STEP = 0.02f;
constexpr double RESTING_MAX_RATIO = 1.10;
constexpr double AWAKE_MAX_RATIO = 1.15;
/// Both sides run the same bodies through the same Bullet; their cubes may part only by the
/// rounding of the few sums our layer does in another order.
constexpr float MAX_PLACE_GAP = 0.05f;
/// The same bodies straight on Bullet: floor, walls, the game-over volume, the thrown cube and
/// the 60 board cubes, stepped at 50 steps per second of frames. The board is laid out and
/// settled as the game's is: its cubes enter the world in the same order (the waiting cube
/// first), on the same frame, and rest for the same frames before the timing starts, so both
/// worlds start it with the same contacts. Bullet's cost depends on both: the solver batches
/// small islands in the order of their bodies, and a pair's contact points build up over the
/// steps it has touched.
class Raw {
public:
    Raw(int count, bool awake) : awake_(awake) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        const float length = field::FLOOR_FAR_Z - field::FLOOR_NEAR_Z;
        const float mid = (field::FLOOR_FAR_Z + field::FLOOR_NEAR_Z) / 2;
        const float outer = field::WALL_INNER_X + field::WALL_THICKNESS;
        const float wallX = field::WALL_INNER_X + field::WALL_THICKNESS / 2;
        const float h = field::WALL_COLLIDER_HEIGHT;
        AddStatic({outer, 0.5f, length / 2}, {0, -0.5f, mid}, field::FLOOR_FRICTION, false);
        AddStatic({field::WALL_THICKNESS / 2, h / 2, length / 2}, {-wallX, h / 2, mid}, 0, false);
        AddStatic({field::WALL_THICKNESS / 2, h / 2, length / 2}, {wallX, h / 2, mid}, 0, false);
        AddStatic({outer, h / 2, field::WALL_THICKNESS / 2},
                  {0, h / 2, field::FLOOR_FAR_Z + field::WALL_THICKNESS / 2}, 0, false);
        AddStatic({outer, field::BACK_STOP_HEIGHT / 2, field::WALL_THICKNESS / 2},
                  {0, field::BACK_STOP_HEIGHT / 2, field::FLOOR_NEAR_Z - field::WALL_THICKNESS / 2},
                  0, false);
        AddStatic({field::WALL_INNER_X, field::LINE_HEIGHT / 2, field::LINE_DEPTH / 2},
                  {0, field::LINE_HEIGHT / 2, field::LINE_Z}, 0, true);

        cube_.setMargin(0.04f);
        thrown_ = AddCube(field::LAUNCH_POINT, Quat::Identity());
        Step();
        for (Vec3 p : bench::BoardLayout(count)) AddCube(p, Quat::Identity());
        for (int f = 1; f < SETTLE_FRAMES; ++f) Step();
    }
    ~Raw() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& s : statics_) world_.removeCollisionObject(s.object.get());
    }

    void Frame() {
        if (frame_++ % FRAMES_PER_THROW == 0) {
            const btVector3 launch(field::LAUNCH_POINT.x, field::LAUNCH_POINT.y,
                                   field::LAUNCH_POINT.z);
            thrown_->setWorldTransform(btTransform(btQuaternion::getIdentity(), launch));
            thrown_->setAngularVelocity(btVector3(0, 0, 0));
            thrown_->setLinearVelocity(btVector3(0, 0, THROW_SPEED));
            world_.Wake(*thrown_);
        }
        if (awake_ && frame_ % FRAMES_PER_HOP == 1)
            for (auto& body : bodies_)
                if (body.get() != thrown_) {
                    btVector3 v = body->getLinearVelocity();
                    world_.Wake(*body);
                    body->setLinearVelocity(btVector3(v.x(), HOP_SPEED, v.z()));
                }
        Step();
    }

    Vec3 ThrownAt() const {
        const btVector3& o = thrown_->getWorldTransform().getOrigin();
        return {o.x(), o.y(), o.z()};
    }
    /// Runs the steps due in one more frame, as the engine's frame does.
    void Step() {
        accumulator_ += static_cast<double>(FRAME);
        while (accumulator_ >= static_cast<double>(STEP) - 1e-7) {
            accumulator_ -= static_cast<double>(STEP);
            world_.Step(STEP);
        }
    }
    int Resting() const { return world_.Frozen(); }

    std::vector<Vec3> Board() const {
        std::vector<Vec3> out;
        for (const auto& body : bodies_)
            if (body.get() != thrown_) {
                const btVector3& o = body->getWorldTransform().getOrigin();
                out.push_back({o.x(), o.y(), o.z()});
            }
        return out;
    }

private:
    struct Static {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };

    void AddStatic(Vec3 half, Vec3 at, float friction, bool trigger) {
        Static s;
        s.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        s.object->setFriction(friction);
        if (trigger)
            s.object->setCollisionFlags(s.object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Grouped and put to sleep as our layer keeps its static parts: only moving bodies pair
        // with them, and a pair with a resting cube costs nothing.
        const int group =
            trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
        world_.addCollisionObject(s.object.get(), group,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                      btBroadphaseProxy::SensorTrigger);
        s.object->forceActivationState(ISLAND_SLEEPING);
        statics_.push_back(std::move(s));
    }

    btRigidBody* AddCube(Vec3 p, Quat r) {
        btVector3 inertia;
        cube_.calculateLocalInertia(body_.mass, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(body_.mass, nullptr, &cube_, inertia));
        body->setWorldTransform(
            btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z)));
        body->setFriction(field::CUBE_FRICTION);
        body->setRestitution(field::CUBE_RESTITUTION);
        body->setDamping(bench::BulletDamping(body_.drag, STEP),
                         bench::BulletDamping(body_.angularDrag, STEP));
        body->setSleepingThresholds(0.1f, 0.1f);
        const float half = field::CUBE_SIZE / 2;
        body->setCcdMotionThreshold(0.75f * half);
        body->setCcdSweptSphereRadius(0.9f * half);
        world_.addRigidBody(body.get());
        world_.Track(*body, body_.mass);
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    bench::RestingWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btBoxShape cube_{btVector3(field::CUBE_SIZE / 2, field::CUBE_SIZE / 2, field::CUBE_SIZE / 2)};
    const platform::RigidBodySettings body_ = scenes::MakeCubeTemplate()->body;
    std::vector<Static> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    btRigidBody* thrown_ = nullptr;
    bool awake_;
    double accumulator_ = 0;
    int frame_ = 0;
};

/// The largest distance between a cube of ours and the same cube of the baseline.
float PlaceGap(const Game& game, const Raw& raw, int count) {
    float gap = platform::Distance(game.ThrownAt(), raw.ThrownAt());
    const auto ours = game.Board();
    const auto theirs = raw.Board();
    if (ours.size() != theirs.size() || ours.size() != static_cast<std::size_t>(count)) return 1e9f;
    for (std::size_t i = 0; i < ours.size(); ++i)
        gap = std::max(gap, platform::Distance(ours[i].first, theirs[i]));
    return gap;
}

void GameFrame(benchmark::State& state, bool awake) {
    const int count = static_cast<int>(state.range(0));
    Game game(count, awake);
    Raw raw(count, awake);
    bench::TimeTurnAbout(
        state, [&] { game.Frame(); }, [&] { raw.Frame(); });
    // Both throws must really fly down the field and both boards end where the other's did, or
    // the comparison is of two different worlds.
    state.counters["place_gap"] = PlaceGap(game, raw, count);
    state.counters["flight_z"] = game.ThrownAt().z;
    // The baseline fixes resting bodies as our layer does; the same cubes must rest on both.
    state.counters["resting"] = game.Resting();
    state.counters["raw_resting"] = raw.Resting();
}

void BM_RestingBoardAndAThrow(benchmark::State& state) {
    GameFrame(state, false);
}
void BM_AwakeBoard(benchmark::State& state) {
    GameFrame(state, true);
}

void Scales(benchmark::internal::Benchmark* b) {
    for (int n : SCALES) b->Arg(n);
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}
BENCHMARK(BM_RestingBoardAndAThrow)->Apply(Scales);
BENCHMARK(BM_AwakeBoard)->Apply(Scales);

}  // namespace

int main(int argc, char** argv) {
    const std::string limited = "/" + std::to_string(LIMITED_SCALE) + "/";
    return bench::RunWithRatios(
        argc, argv, "One frame of Main with 30, 60 and 120 cubes (limits at 60)",
        [&](const std::string& name) {
            if (name.find(limited) == std::string::npos) return bench::NO_LIMIT;
            return name.find("Awake") != std::string::npos ? AWAKE_MAX_RATIO : RESTING_MAX_RATIO;
        },
        [](const bench::RatioReporter::Result& r) {
            return r.counter("place_gap") <= MAX_PLACE_GAP &&
                   r.counter("resting") == r.counter("raw_resting");
        });
}
