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

// The text is written only when the shown second changes; each way it can change (time passing,
// a scene-set start, another label) must still reach the label in the frame it happens.
TEST(TimeManager, LabelFollowsEveryChangeOfTheShownSecond) {
    testing_support::TestWorld world;
    world.Load("Timer", [](platform::Scene& s) {
        platform::SceneObject& o = s.CreateObject("TimeManager");
        auto& timer = o.AddBehaviour<TimeManager>();
        timer.timerText = s.CreateObject("TimerText").AddBehaviour<platform::Text>();
        s.CreateObject("OtherText").AddBehaviour<platform::Text>().text = "--:--:--";
    });
    TimeManager& timer = *world.Scene().FindBehaviour<TimeManager>();
    platform::Text& label = *timer.timerText;
    timer.StartTimer();

    world.Frames(1);
    EXPECT_EQ(label.text, "00:00:00");  // the first frame writes it, whatever the scene put there
    timer.timer = 0.99;
    world.Frames(1);  // 0.99 + 1/60 crosses the second
    EXPECT_EQ(label.text, "00:00:01");

    timer.timer = 7199.5;  // set from outside, between frames
    world.Frames(1);
    EXPECT_EQ(label.text, "01:59:59");
    world.Seconds(0.5);
    EXPECT_EQ(label.text, "02:00:00");

    platform::Text& other = *world.Scene().Find("OtherText")->GetBehaviour<platform::Text>();
    timer.timerText = other;  // within the same second: the new label is written at once
    world.Frames(1);
    EXPECT_EQ(other.text, "02:00:00");

    timer.timerText = label;  // and back: the old label is written again, not trusted to be current
    label.text = "stale";
    world.Frames(1);
    EXPECT_EQ(label.text, "02:00:00");
}

}  // namespace
