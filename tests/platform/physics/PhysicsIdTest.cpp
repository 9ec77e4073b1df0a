// The ids the physics world gives its bodies and colliders: named while they live, never the
// same id for a later part in a reused slot.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

namespace physics_test {
namespace {

using testing_support::TestWorld;

TEST(PhysicsId, APartIsNamedOnceEnabledAndALaterPartInItsSlotGetsANewGeneration) {
    TestWorld world;
    world.Load("Air", [](Scene& s) {
        AddCube(s, "first", {0, 0, 0}, Floating());
        AddCube(s, "second", {0, 3, 0}, Floating()).SetActive(false);
    });
    SceneObject& first = *world.Scene().Find("first");
    const platform::BodyId firstBody = Body(first).Id();
    const platform::ColliderId firstBox = first.GetBehaviour<BoxCollider>()->Id();
    EXPECT_TRUE(firstBody);
    EXPECT_TRUE(firstBox);

    // A disabled part keeps its id: it comes back as the same body.
    first.SetActive(false);
    EXPECT_EQ(Body(first).Id(), firstBody);
    first.SetActive(true);
    EXPECT_EQ(Body(first).Id(), firstBody);

    world.Scene().Destroy(first);
    world.Frames(1);
    SceneObject& second = *world.Scene().FindIncludingInactive("second");
    EXPECT_FALSE(Body(second).Id()) << "named before it was ever enabled";
    second.SetActive(true);
    const platform::BodyId secondBody = Body(second).Id();
    ASSERT_TRUE(secondBody);
    EXPECT_NE(secondBody, firstBody) << "a stale id would name the new body";
    EXPECT_NE(second.GetBehaviour<BoxCollider>()->Id(), firstBox);
    EXPECT_EQ(world.Engine().GetPhysics().BodyCount(), 1u);
}

}  // namespace
}  // namespace physics_test
