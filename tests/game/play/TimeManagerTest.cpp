// The game timer's label and when it counts.
#include <gtest/gtest.h>

#include "game/play/TimeManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using game::TimeManager;

TEST(TimerText, ShowsTheTimeOfDayPartOfTheSpan) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},       {59.4, "00:00:59"},
        {3661, "01:01:01"},    {90000, "01:00:00"},    // 25 hours: whole days are dropped
        {86399.4, "23:59:59"}, {59.9996, "00:01:00"},  // the span is rounded to the millisecond
                                                       // first
    };
    for (const auto& c : cases) EXPECT_EQ(TimeManager::Format(c.seconds), c.text) << c.seconds;
}

TEST(TimeManager, CountsOnlyWhileRunningAndNeverResets) {
    testing_support::TestWorld world;
    world.Load("Timer", [](platform::Scene& s) {
        platform::SceneObject& o = s.CreateObject("TimeManager");
        auto& timer = o.AddBehaviour<TimeManager>();
        auto& label = s.CreateObject("TimerText").AddBehaviour<platform::Text>();
        label.text = "--:--:--";
        timer.timerText = label;
    });
    TimeManager& timer = *world.Scene().FindBehaviour<TimeManager>();
    platform::Text& label = *timer.timerText;

    world.Seconds(1);
    EXPECT_EQ(label.text, "--:--:--");  // the scene's own text until counting starts

    timer.StartTimer();
    world.Seconds(2.05);
    EXPECT_EQ(label.text, "00:00:02");

    timer.StopTimer();
    world.Seconds(3);
    EXPECT_EQ(label.text, "00:00:02");

    timer.StartTimer();  // a new field's game goes on from the time shown
    world.Seconds(1);
    EXPECT_EQ(label.text, "00:00:03");
}

}  // namespace
