// Timed invocations and routines: when they fire, and when they are dropped.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"
#include "platform/runtime/Engine.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Runs timed callbacks and a coroutine on a behaviour inside a small test world, and reads back
// what they recorded. The fixture loads a scene with one such object, each test schedules work on
// it, and stepping the world by frames or seconds lets the scheduler fire it. The counter tells
// how far a routine got: 1 before its first wait, 2 after it, 3 one frame later.
class Host : public Behaviour {
public:
    std::vector<double> times;
    int steps = 0;

    Routine Counter(float wait) {
        ++steps;
        co_await WaitForSeconds(wait);
        ++steps;
        co_await NextFrame();
        ++steps;
    }
};

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene owns the behaviour; the fixture keeps only a plain pointer, which must not be
        // used once the object is destroyed.
        world.Load("T", [this](Scene& s) { host = &s.CreateObject("h").AddBehaviour<Host>(); });
    }
    TestWorld world;
    Host* host = nullptr;
};

}  // namespace

TEST_F(Scheduling, InvokeFiresInTheFirstFramePastItsDelay) {
    host->Invoke("x", 0.5f, [this] { host->times.push_back(Time::Now()); });
    world.Frames(29);  // 0.483 s
    EXPECT_TRUE(host->times.empty());
    EXPECT_TRUE(host->IsInvoking("x"));
    // 31 frames come to 0.517 s, just past the delay.
    world.Frames(2);
    ASSERT_EQ(host->times.size(), 1u);
    EXPECT_GE(host->times[0], 0.5);
    EXPECT_LT(host->times[0], 0.5 + 1.0 / 60 + 1e-6);
    EXPECT_FALSE(host->IsInvoking("x"));
}

TEST_F(Scheduling, RepeatingInvocationAndCancel) {
    host->InvokeRepeating("tick", 0.1f, 0.25f, [this] { host->times.push_back(Time::Now()); });
    world.Seconds(1.0);
    // The next firing would be due at 1.1 s, beyond the second that was run.
    EXPECT_EQ(host->times.size(), 4u);  // 0.1, 0.35, 0.6, 0.85
    host->CancelInvoke("tick");
    world.Seconds(1.0);
    EXPECT_EQ(host->times.size(), 4u);
}

TEST_F(Scheduling, RoutineRunsAtOnceToItsFirstWaitThenResumes) {
    host->StartRoutine(host->Counter(1.0f));
    EXPECT_EQ(host->steps, 1);
    world.Seconds(0.9);
    EXPECT_EQ(host->steps, 1);
    world.Seconds(0.2);
    EXPECT_EQ(host->steps, 3) << "the frame wait resumes on the next frame";
}

TEST_F(Scheduling, DisablingTheObjectDropsRoutinesAndInvocations) {
    host->StartRoutine(host->Counter(0.1f));
    host->Invoke("x", 0.1f, [this] { host->times.push_back(1); });
    host->Object().SetActive(false);
    world.Seconds(0.5);
    host->Object().SetActive(true);
    world.Seconds(0.5);
    // The one step was taken inside StartRoutine, before the object was disabled; enabling it
    // again does not bring the rest back.
    EXPECT_EQ(host->steps, 1);
    EXPECT_TRUE(host->times.empty());
}

TEST_F(Scheduling, StopRoutineAndDestroyedOwner) {
    RoutineId id = host->StartRoutine(host->Counter(0.1f));
    host->StopRoutine(id);
    world.Seconds(0.5);
    EXPECT_EQ(host->steps, 1);

    host->StartRoutine(host->Counter(0.1f));
    host->Invoke("x", 0.1f, [] { FAIL() << "invocation outlived its object"; });
    host->Destroy(host->Object());
    world.Seconds(0.5);
    // Asks the scheduler, since the host may be gone by now.
    EXPECT_EQ(world.Engine().GetScheduler().RunningRoutines(), 0u);
}
