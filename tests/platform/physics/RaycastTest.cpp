// Closest-hit ray casts, as the game finds the cube under a finger.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/render/Camera.h"
#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace physics_test {
namespace {

using platform::Ray;
using testing_support::TestWorld;

// Lines up colliders along z and checks which one a ray meets first, and at what distance. SetUp
// puts a camera at z -10 facing the row: a trigger and a hidden cube stand in front of two solid
// cubes, and a wall closes the row behind them. The first test runs a table of rays over the
// untouched row. The second moves and hides cubes between rays without running a frame, so it
// passes only if the physics world follows such changes at once.
class Raycast : public ::testing::Test {
protected:
    void SetUp() override {
        world.Load("Row", [](Scene& s) {
            SceneObject& cam = s.CreateObject("camera");
            cam.SetTag("MainCamera");
            cam.GetTransform().SetPosition({0, 5, -10});
            cam.AddBehaviour<platform::Camera>();
            AddSolid(s, "zone", {0, 5, -5}, {2, 2, 2}, true);
            AddCube(s, "hidden", {0, 5, -3}, Floating()).SetActive(false);
            AddCube(s, "near", {0, 5, 0}, Floating());
            AddCube(s, "far", {0, 5, 5}, Floating());
            AddSolid(s, "wall", {0, 5, 20}, {10, 10, 1});
        });
    }
    TestWorld world;
};

TEST_F(Raycast, FindsTheNearestColliderOnTheRay) {
    const Ray centre = platform::Camera::Main()->ScreenPointToRay({270, 480});
    struct Case {
        const char* what;
        Ray ray;
        float maxDistance;
        bool includeTriggers;
        std::string hit;
        float distance;
    };
    // Distances run from the ray's origin to the surface: the zone's centre is 5 ahead of the
    // camera and it is 2 deep, so 5 - 1 = 4. An empty name means a miss.
    const Case cases[] = {
        {"through the screen centre", centre, 1e6f, false, "near", 10 - CUBE / 2},
        {"triggers included", centre, 1e6f, true, "zone", 4},
        {"from between the cubes", {{0, 5, 2}, {0, 0, 1}}, 1e6f, false, "far", 3 - CUBE / 2},
        {"backwards from between them", {{0, 5, 2}, {0, 0, -3}}, 1e6f, false, "near", 2 - CUBE / 2},
        {"too short", centre, 9, false, "", 0},
        {"past everything", {{0, 5, -10}, {0, 1, 0}}, 1e6f, false, "", 0},
        {"no direction", {{0, 5, -10}, {0, 0, 0}}, 1e6f, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<platform::RaycastHit> hit =
            platform::Physics::Raycast(c.ray, c.maxDistance, c.includeTriggers);
        if (c.hit.empty()) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        ASSERT_TRUE(hit->object);
        EXPECT_EQ(hit->object->Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        // The direction need not have unit length: with {0, 0, -3} the distance still counts world
        // units, so it is normalised here.
        Vec3 expected = c.ray.origin + c.ray.direction.Normalized() * c.distance;
        EXPECT_NEAR(platform::Distance(hit->point, expected), 0, 2e-3f);
    }
}

TEST_F(Raycast, SeesABodyWhereItWasJustPutAndNotOneThatLeft) {
    SceneObject& near = *world.Scene().Find("near");
    // From z 0 to z 10: now behind "far" at 5, but still in front of the wall.
    Body(near).SetPosition({0, 5, 10});
    const Ray centre = platform::Camera::Main()->ScreenPointToRay({270, 480});
    auto hit = platform::Physics::Raycast(centre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "far");

    world.Scene().Find("far")->SetActive(false);
    hit = platform::Physics::Raycast(centre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "near");
    EXPECT_NEAR(hit->distance, 20 - CUBE / 2, 2e-3f);
}

}  // namespace
}  // namespace physics_test
