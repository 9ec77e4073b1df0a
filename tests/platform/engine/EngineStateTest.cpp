// What a game keeps in its engine: registered instances and per-engine values.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks that values reached through static names belong to the current engine and not to the
// whole process. Manager publishes itself in a static Instance when it wakes, and g_level is a
// per-engine number that starts at 7. The tests destroy the manager, or nest and remove whole
// engines, and read both statics after each change.
class Manager : public Behaviour {
public:
    static Instance<Manager> instance;
    void Awake() override { instance = this; }
};
Instance<Manager> Manager::instance;

PerEngine<int> g_level{7};

Manager* AddManager(TestWorld& world) {
    SceneObject& o = world.Scene().CreateObject("Manager");
    Manager* m = &o.AddBehaviour<Manager>();
    // Waking the object runs Awake now, so Manager::instance is already set when this returns.
    world.Scene().Wake(o);
    return m;
}

TEST(Instance, ReadsEmptyOnceItsTargetIsDestroyed) {
    TestWorld world;
    world.Load("Main", [](Scene&) {});
    EXPECT_FALSE(Manager::instance);
    Manager* m = AddManager(world);
    ASSERT_TRUE(Manager::instance);
    EXPECT_TRUE(Manager::instance == m);
    // A separate reference to the same manager, to show that it empties along with the instance.
    const ObjectRef<Manager> kept = Manager::instance;

    world.Scene().Destroy(m->Object());
    EXPECT_EQ(Manager::instance.Get(), m) << "a target queued for destruction still reads";
    // Destroy only queues the object; the end of this frame removes it.
    world.Frames(1);
    EXPECT_FALSE(Manager::instance);
    EXPECT_EQ(Manager::instance.Get(), nullptr);
    EXPECT_FALSE(kept);
}

TEST(Instance, EachEngineHasItsOwnAndANewOneStartsEmpty) {
    // Held by pointer so that the test can end this engine partway through, after the inner one
    // has gone.
    auto outer = std::make_unique<TestWorld>();
    outer->Load("Main", [](Scene&) {});
    Manager* outerManager = AddManager(*outer);
    g_level = 9;
    {
        // An engine made on the same thread hides the first until it goes.
        TestWorld inner;
        inner.Load("Main", [](Scene&) {});
        EXPECT_FALSE(Manager::instance);
        EXPECT_EQ(g_level, 7);
        Manager* innerManager = AddManager(inner);
        // Changes the inner engine's value from 7 to 8; the outer engine's 9 must be untouched.
        g_level += 1;
        EXPECT_EQ(Manager::instance.Get(), innerManager);
        EXPECT_EQ(g_level, 8);
    }
    EXPECT_EQ(Manager::instance.Get(), outerManager);
    EXPECT_EQ(g_level, 9);
    outer.reset();
    EXPECT_FALSE(Manager::instance) << "no engine, no instance";
    EXPECT_EQ(g_level, 7) << "no engine reads the starting value";

    // A later engine begins from the starting value again, not from the 9 left in the first one.
    TestWorld next;
    EXPECT_FALSE(Manager::instance);
    EXPECT_EQ(g_level, 7);
}

}  // namespace
