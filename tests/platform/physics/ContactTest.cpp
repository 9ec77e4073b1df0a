// Contact-begin events: once per touch, to both objects, with the speed of the approach, and
// safe against handlers that change the world.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace physics_test {
namespace {

using testing_support::TestWorld;

/// Steps until `listener` hears `other`; returns the speed `mover` had before that step.
float StepUntilHeard(TestWorld& world, SceneObject& listener, std::string_view other,
                     SceneObject& mover) {
    const int before = Heard(listener).Count(other);
    for (int i = 0; i < 200; ++i) {
        const float approach = Body(mover).Velocity().Length();
        StepOnce(world.Engine());
        if (Heard(listener).Count(other) > before) return approach;
    }
    ADD_FAILURE() << listener.Name() << " never heard " << other;
    return 0;
}

TEST(Contact, AThrowIntoARestingBoxBeginsOncePerTouchForBothWithTheApproachSpeed) {
    for (float speed : {10.0f, 45.0f}) {
        SCOPED_TRACE(speed);
        TestWorld world;
        world.Load("Lane", [](Scene& s) {
            AddFloor(s);
            AddCube(s, "resting", {0, CUBE / 2, 0});
            AddCube(s, "thrown", {0, CUBE / 2, -6});
        });
        SceneObject& resting = *world.Scene().Find("resting");
        SceneObject& thrown = *world.Scene().Find("thrown");
        auto throwAgain = [&] {
            Body(resting).SetPosition(thrown.GetTransform().Position() + Vec3{0, 0, 4});
            Body(resting).SetVelocity({});
            Body(thrown).SetVelocity({0, 0, speed});
        };

        Body(thrown).SetVelocity({0, 0, speed});
        const float approach = StepUntilHeard(world, resting, "thrown", thrown);
        ASSERT_EQ(Heard(resting).Count("thrown"), 1);
        ASSERT_EQ(Heard(thrown).Count("resting"), 1);
        // Read before the solver: after it the two move on together, nearly at one speed.
        EXPECT_NEAR(Heard(resting).heard.back().speed, approach, 0.02f * approach);
        EXPECT_NEAR(Heard(thrown).heard.back().speed, approach, 0.02f * approach);

        // Pushed along they keep touching the floor and each other: no more begins.
        world.Seconds(1);
        EXPECT_EQ(Heard(resting).Count("thrown"), 1);
        for (SceneObject* o : {&resting, &thrown}) EXPECT_EQ(Heard(*o).Count("floor"), 1);
        EXPECT_EQ(Heard(*world.Scene().Find("floor")).heard.size(), 2u);

        // Parted and thrown again, they touch anew.
        throwAgain();
        const float again = StepUntilHeard(world, thrown, "resting", thrown);
        EXPECT_EQ(Heard(resting).Count("thrown"), 2);
        EXPECT_NEAR(Heard(thrown).heard.back().speed, again, 0.02f * again);
    }
}

// A settled row keeps many pairs touching; one cube leaving and landing again changes the list
// of touching pairs around all the others, whose pairs must still be known as touching.
TEST(Contact, OneCubeOfARestingRowLandsAgainAndOnlyItBeginsAnew) {
    TestWorld world;
    world.Load("Row", [](Scene& s) {
        AddFloor(s);
        for (int i = 0; i < 8; ++i)
            AddCube(s, "c" + std::to_string(i), {CUBE * 2 * static_cast<float>(i), CUBE / 2, 0});
    });
    world.Seconds(1);  // all at rest
    auto cube = [&](int i) -> SceneObject& { return *world.Scene().Find("c" + std::to_string(i)); };
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Heard(cube(i)).Count("floor"), 1) << i;

    for (int i : {3, 0, 7}) {
        SceneObject& lifted = cube(i);
        Body(lifted).SetPosition(lifted.GetTransform().Position() + Vec3{0, 3, 0});
        world.Seconds(2);  // falls back and rests again
    }
    // Every other cube is woken and moves a little: pairs that kept touching begin nothing.
    for (int i = 0; i < 8; ++i) Body(cube(i)).SetVelocity({0.5f, 0, 0});
    world.Seconds(1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Heard(cube(i)).Count("floor"), i == 3 || i == 0 || i == 7 ? 2 : 1) << i;
}

TEST(Contact, AHandlerThatChangesTheOtherObjectDuringDeliveryIsSafe) {
    struct Case {
        const char* what;
        std::function<void(Scene&, SceneObject&)> act;
        int otherHears;
    };
    const Case cases[] = {
        {"disables it", [](Scene&, SceneObject& o) { o.SetActive(false); }, 0},
        {"disables and enables it again (a pool reusing it)",
         [](Scene&, SceneObject& o) {
             o.SetActive(false);
             o.SetActive(true);
         },
         0},
        {"queues it for destruction", [](Scene& s, SceneObject& o) { s.Destroy(o); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.Load("Air", [](Scene& s) {
            AddCube(s, "a", {0, 0, 0}, Floating());
            AddCube(s, "b", {0, 0, 3}, Floating());
        });
        Scene& scene = world.Scene();
        SceneObject* first = nullptr;
        for (const char* name : {"a", "b"}) {
            Heard(*scene.Find(name)).onContact = [&, name](const platform::Collision& hit) {
                if (first) return;
                first = scene.Find(name);
                c.act(scene, *hit.other);
            };
        }
        Body(*scene.Find("a")).SetVelocity({0, 0, 10});

        for (int i = 0; i < 30 && !first; ++i) StepOnce(world.Engine());
        ASSERT_NE(first, nullptr);
        SceneObject& other = *scene.FindIncludingInactive(first->Name() == "a" ? "b" : "a");
        EXPECT_EQ(Heard(*first).heard.size(), 1u);
        EXPECT_EQ(Heard(other).heard.size(), static_cast<std::size_t>(c.otherHears));
    }
}

TEST(Contact, ADisabledObjectHearsNothingMore) {
    TestWorld world;
    world.Load("Lane", [](Scene& s) {
        AddFloor(s);
        AddCube(s, "gone", {0, 3, 0});
    });
    SceneObject& gone = *world.Scene().Find("gone");
    gone.SetActive(false);
    world.Seconds(2);
    EXPECT_TRUE(Heard(gone).heard.empty());
    EXPECT_TRUE(Heard(*world.Scene().Find("floor")).heard.empty());
    EXPECT_FLOAT_EQ(gone.GetTransform().Position().y, 3.0f);
    EXPECT_EQ(world.Engine().GetPhysics().BodyCount(), 0u);

    // Enabled again it takes part from its transform's placement, and lands anew.
    gone.GetTransform().SetPosition({5, 2, 0});
    gone.SetActive(true);
    world.Seconds(2);
    EXPECT_EQ(Heard(gone).Count("floor"), 1);
    EXPECT_NEAR(gone.GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(gone.GetTransform().Position().y, CUBE / 2, 0.05f);

    // Handed out again at once elsewhere on the floor, as the pool does: a new touch.
    gone.SetActive(false);
    gone.GetTransform().SetPosition({-5, CUBE / 2, 0});
    gone.SetActive(true);
    world.Frames(2);
    EXPECT_EQ(Heard(gone).Count("floor"), 2);
}

}  // namespace
}  // namespace physics_test
