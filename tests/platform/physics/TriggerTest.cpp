// Trigger volumes: one entry per entry, heard by both sides; nothing while hidden; bodies inside
// a volume that is shown again, or moved onto them, enter it.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace physics_test {
namespace {

using testing_support::TestWorld;

class TriggerVolume : public ::testing::Test {
protected:
    void SetUp() override {
        world.Load("Line", [](Scene& s) {
            SceneObject& line = s.CreateObject("line");
            AddSolid(s, "zone", {0, 0, 0}, {2, 2, 2}, true, 0.5f, &line);
            AddCube(s, "box", {-5, 0, 0}, Floating(), 1);
        });
    }

    SceneObject& Line() { return *world.Scene().FindIncludingInactive("line"); }
    SceneObject& Zone() { return *world.Scene().FindIncludingInactive("zone"); }
    SceneObject& Box() { return *world.Scene().Find("box"); }
    /// Throws the box through the zone along x from the left.
    void ThrowThrough() {
        Body(Box()).SetPosition({-5, 0, 0});
        Body(Box()).SetVelocity({10, 0, 0});
        world.Seconds(1.2);
    }

    TestWorld world;
};

TEST_F(TriggerVolume, EachEntryIsHeardOnceByBothSidesAndNeverPushes) {
    ThrowThrough();
    EXPECT_GT(Box().GetTransform().Position().x, 6.0f);
    EXPECT_FLOAT_EQ(Body(Box()).Velocity().x, 10.0f);
    ThrowThrough();
    EXPECT_EQ(Heard(Zone()).Count("box"), 2);
    EXPECT_EQ(Heard(Box()).Count("zone"), 2);
    for (const Recorder::Heard& h : Heard(Zone()).heard) EXPECT_TRUE(h.trigger);

    // Staying inside is one entry, however long.
    Body(Box()).SetPosition({0, 0, 0});
    Body(Box()).SetVelocity({});
    world.Seconds(3);
    EXPECT_EQ(Heard(Zone()).Count("box"), 3);
}

TEST_F(TriggerVolume, AHiddenVolumeHearsNothingAndShownAgainHearsTheBodiesInside) {
    Line().SetActive(false);
    ThrowThrough();
    EXPECT_TRUE(Heard(Zone()).heard.empty());
    EXPECT_TRUE(Heard(Box()).heard.empty());

    Body(Box()).SetPosition({0.3f, 0, 0});
    Body(Box()).SetVelocity({});
    world.Seconds(3);
    ASSERT_TRUE(Body(Box()).IsSleeping());
    Line().SetActive(true);
    world.Frames(2);
    EXPECT_EQ(Heard(Zone()).Count("box"), 1);
    EXPECT_EQ(Heard(Box()).Count("zone"), 1);
    world.Seconds(1);
    EXPECT_EQ(Heard(Zone()).Count("box"), 1);
}

TEST_F(TriggerVolume, AVolumeMovedOntoABodyAtRestIsEntered) {
    world.Seconds(3);
    ASSERT_TRUE(Body(Box()).IsSleeping());
    Line().GetTransform().SetPosition({-5, 0, 0});
    world.Frames(2);
    EXPECT_EQ(Heard(Zone()).Count("box"), 1);
}

}  // namespace
}  // namespace physics_test
