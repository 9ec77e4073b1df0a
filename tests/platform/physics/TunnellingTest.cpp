// A thrown cube at full speed never passes through a cube or a thin wall, whatever the phase
// of its steps against the obstacle.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace physics_test {
namespace {

using testing_support::TestWorld;

constexpr float THROW_SPEED = 45;

TEST(Tunnelling, AThrownCubeStopsAtWhatItHits) {
    struct Obstacle {
        const char* what;
        std::function<void(Scene&)> build;
    };
    const Obstacle obstacles[] = {
        {"a resting cube",
         [](Scene& s) {
             AddCube(s, "obstacle", {0, 0, 0}, Floating());
         }},
        {"a wall a tenth thick",
         [](Scene& s) {
             AddSolid(s, "obstacle", {0, 0, 0}, {10, 10, 0.1f});
         }},
    };
    // One step covers 0.9 units; these starts meet the obstacle at every part of a step.
    for (const Obstacle& o : obstacles) {
        for (int phase = 0; phase < 9; ++phase) {
            SCOPED_TRACE(std::string(o.what) + ", phase " + std::to_string(phase));
            TestWorld world;
            const float start = -8 - 0.1f * static_cast<float>(phase);
            world.Load("Lane", [&](Scene& s) {
                o.build(s);
                AddCube(s, "thrown", {0, 0, start}, Floating());
            });
            SceneObject& thrown = *world.Scene().Find("thrown");
            SceneObject& obstacle = *world.Scene().Find("obstacle");
            Body(thrown).SetVelocity({0, 0, THROW_SPEED});
            for (int step = 0; step < 40; ++step) {
                StepOnce(world.Engine());
                ASSERT_LT(thrown.GetTransform().Position().z, obstacle.GetTransform().Position().z)
                    << "after step " << step;
            }
            EXPECT_EQ(Heard(thrown).Count("obstacle"), 1);
        }
    }
}

}  // namespace
}  // namespace physics_test
