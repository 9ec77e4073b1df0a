// Touches on the UI: a touch that begins and ends on a control clicks it once; what lies
// on top takes the touch; world input can ask whether a point is covered by UI.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/EventSystem.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/ScrollList.h"
#include "platform/render/ui/Toggle.h"
#include "platform/render/ui/UiRect.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::Button;
using platform::EventSystem;
using platform::Scene;
using platform::SceneObject;
using platform::TouchPhase;
using platform::UiRect;
using platform::Vec2;

// On the 540x960 test screen a 200x200 element at the centre covers x 220..320, y 430..530.
constexpr Vec2 CENTRE{270, 480};
// 80 pixels right of the button's right edge at x 320, at the same height, so a miss here is due
// to x alone.
constexpr Vec2 BESIDE{400, 480};
// Outside even the 600x900 card used below, which covers x 120..420, y 255..705 on this screen.
constexpr Vec2 FAR_AWAY{60, 900};

// The listener keeps a reference to clicks, so the counter has to stay alive for as long as
// touches are delivered. Tests that need another position, layer or state change the returned
// object while the scene is still being built.
SceneObject& MakeButton(Scene& s, const char* name, int& clicks, SceneObject* parent = nullptr) {
    SceneObject& o = s.CreateObject(name, parent);
    o.AddBehaviour<UiRect>().size = {200, 200};
    o.AddBehaviour<platform::Image>();
    o.AddBehaviour<Button>().AddListener([&clicks] { ++clicks; });
    return o;
}

// The Moved phase is sent even when down and up are the same point, so a tap in place also shows
// that a move of zero length does not cancel the click.
void Tap(testing_support::TestWorld& w, Vec2 down, Vec2 up) {
    w.Touch(TouchPhase::Began, down);
    w.Touch(TouchPhase::Moved, up);
    w.Touch(TouchPhase::Ended, up);
}

// One touch from down to up, in screen pixels, and the number of clicks it must cause.
struct TapCase {
    const char* name;
    Vec2 down, up;
    bool interactable;
    int clicks;
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(ButtonTaps, ClickOnlyWhenTheTouchBeginsAndEndsOnIt) {
    const TapCase& c = GetParam();
    testing_support::TestWorld world;
    int clicks = 0;
    world.Load("ui", [&](Scene& s) {
        MakeButton(s, "b", clicks).GetBehaviour<Button>()->interactable = c.interactable;
    });
    Tap(world, c.down, c.up);
    EXPECT_EQ(clicks, c.clicks);
}

// {300, 500} is still inside x 220..320, y 430..530, so sliding there clicks, while BESIDE at x
// 400 is outside. The off-button cases run in both directions because neither the beginning nor
// the end alone may be enough. Names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonTaps,
                         ::testing::Values(TapCase{"TapOnIt", CENTRE, CENTRE, true, 1},
                                           TapCase{"SlideWithinIt", CENTRE, {300, 500}, true, 1},
                                           TapCase{"ReleasedOffIt", CENTRE, BESIDE, true, 0},
                                           TapCase{"BegunOffIt", BESIDE, CENTRE, true, 0},
                                           TapCase{"NotInteractable", CENTRE, CENTRE, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonTouch, ABeganAndEndedTouchInOneFrameClicksOnce) {
    testing_support::TestWorld world;
    int clicks = 0;
    world.Load("ui", [&](Scene& s) { MakeButton(s, "b", clicks); });
    // Both phases are waiting before the first frame runs, as with a tap shorter than a frame. The
    // frames after that would show a click lost or repeated.
    world.Input().Queue({0, TouchPhase::Began, CENTRE});
    world.Input().Queue({0, TouchPhase::Ended, CENTRE});
    world.Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTouch, WhatIsOnTopTakesTheTouch) {
    testing_support::TestWorld world;
    int under = 0, over = 0, onPanel = 0;
    world.Load("ui", [&](Scene& s) {
        MakeButton(s, "under", under);
        SceneObject& panel = s.CreateObject("panel");
        panel.AddBehaviour<UiRect>().size = {600, 900};
        panel.AddBehaviour<platform::Panel>();
        SceneObject& b = MakeButton(s, "onPanel", onPanel, &panel);
        // 600 reference pixels are 300 on this screen, so the centre moves from y 480 to 780 and
        // the button covers y 730..830, clear of the two buttons in the middle.
        b.GetBehaviour<UiRect>()->position = {0, 600};
        // It has the same rectangle as "under", so only the layer lifts it above the panel and
        // that button.
        MakeButton(s, "over", over).GetBehaviour<UiRect>()->layer = 1;
    });
    Tap(world, CENTRE, CENTRE);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap(world, {270, 780}, {270, 780});
    EXPECT_EQ(onPanel, 1);
    // The dimmed screen around the card swallows touches too.
    Tap(world, FAR_AWAY, FAR_AWAY);
    // The total is still the one click on "over" and the one on "onPanel": the last tap added
    // none.
    EXPECT_EQ(under + over + onPanel, 2);
}

TEST(ButtonTouch, ItsIconAndLabelArePartOfIt) {
    testing_support::TestWorld world;
    int clicks = 0;
    world.Load("ui", [&](Scene& s) {
        SceneObject& b = MakeButton(s, "b", clicks);
        SceneObject& icon = s.CreateObject("icon", &b);
        icon.AddBehaviour<UiRect>().size = {120, 120};
        // As a raycast target the icon, x 240..300 on screen, is itself what the finger hits at
        // the centre, so the click has to reach the button from its child.
        icon.AddBehaviour<platform::Image>().raycastTarget = true;
    });
    Tap(world, CENTRE, CENTRE);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTouch, HandlersRunInOrderAndMayTurnTheButtonOff) {
    testing_support::TestWorld world;
    std::vector<int> calls;
    // Declared out here because the listeners run long after the build function and its locals are
    // gone.
    Button* button = nullptr;
    world.Load("ui", [&](Scene& s) {
        SceneObject& o = s.CreateObject("b");
        o.AddBehaviour<UiRect>().size = {200, 200};
        button = &o.AddBehaviour<Button>();
        button->AddListener([&] { calls.push_back(1); });
        button->AddListener([&] {
            calls.push_back(2);
            // Switching the object off in the middle of a click must not cut short the listeners
            // still to come: 3 is still heard.
            button->Object().SetActive(false);
        });
        button->AddListener([&] { calls.push_back(3); });
    });
    Tap(world, CENTRE, CENTRE);
    Tap(world, CENTRE, CENTRE);
    // Each number appears once, so the second tap found no active button to click.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(ButtonTouch, AFingerComingDownPressesItOnceBeforeAnyClick) {
    testing_support::TestWorld world;
    std::vector<std::string> calls;
    Button* b = nullptr;
    world.Load("ui", [&](Scene& s) {
        SceneObject& o = s.CreateObject("b");
        o.AddBehaviour<UiRect>().size = {200, 200};
        b = &o.AddBehaviour<Button>();
        b->AddPressListener([&] { calls.emplace_back("press"); });
        b->AddListener([&] { calls.emplace_back("click"); });
    });
    world.Touch(TouchPhase::Began, CENTRE);
    // Many frames with the finger resting, so a press reported per frame instead of per touch
    // would show up.
    world.Frames(10);
    EXPECT_TRUE(b->pressed);
    EXPECT_EQ(calls, (std::vector<std::string>{"press"})) << "held down, it is pressed once";
    world.Touch(TouchPhase::Moved, BESIDE);
    EXPECT_FALSE(b->pressed) << "a finger that slid off no longer holds it down";
    world.Touch(TouchPhase::Ended, BESIDE);
    EXPECT_EQ(calls, (std::vector<std::string>{"press"})) << "let go beside it: no click";

    calls.clear();
    Tap(world, CENTRE, CENTRE);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "click"}));

    // The log is emptied so that an unwanted press or click cannot hide behind the earlier ones.
    calls.clear();
    b->interactable = false;
    Tap(world, CENTRE, CENTRE);
    EXPECT_TRUE(calls.empty()) << "a button that cannot act is not pressed either";
}

TEST(UiTouch, WorldInputCanTellWhetherAPointIsCovered) {
    testing_support::TestWorld world;
    int clicks = 0;
    SceneObject* label = nullptr;
    world.Load("ui", [&](Scene& s) {
        MakeButton(s, "b", clicks);
        label = &s.CreateObject("score");
        auto& r = label->AddBehaviour<UiRect>();
        // Anchored to the middle of the top edge, the 400x200 picture is 200 pixels wide on
        // screen, so {270, 10} lies on it.
        r.anchor = {0.5f, 0};
        r.size = {400, 200};
        label->AddBehaviour<platform::Image>();
    });
    EXPECT_TRUE(EventSystem::IsPointerOverUi(CENTRE));
    EXPECT_FALSE(EventSystem::IsPointerOverUi(BESIDE));
    EXPECT_FALSE(EventSystem::IsPointerOverUi({270, 10})) << "a plain picture lets touches through";
    label->GetBehaviour<platform::Image>()->raycastTarget = true;
    // No frame runs between setting the flag and asking, so the answer has to follow the flag at
    // once.
    EXPECT_TRUE(EventSystem::IsPointerOverUi({270, 10}));
}

TEST(ToggleTouch, ATapFlipsItAndTellsTheListeners) {
    testing_support::TestWorld world;
    platform::Toggle* t = nullptr;
    std::vector<bool> heard;
    world.Load("ui", [&](Scene& s) {
        SceneObject& o = s.CreateObject("music");
        o.AddBehaviour<UiRect>().size = {200, 100};
        t = &o.AddBehaviour<platform::Toggle>();
        t->AddListener([&](bool on) { heard.push_back(on); });
    });
    Tap(world, CENTRE, CENTRE);
    Tap(world, CENTRE, CENTRE);
    Tap(world, BESIDE, BESIDE);
    // The first value heard is false because the toggle starts on. The second tap turns it on
    // again, and the one at BESIDE, right of its x 220..320, adds nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(t->IsOn());
}

TEST(ScrollListTouch, ADragScrollsTheListInsteadOfClickingARow) {
    testing_support::TestWorld world;
    int clicks = 0;
    platform::ScrollList* list = nullptr;
    world.Load("ui", [&](Scene& s) {
        SceneObject& o = s.CreateObject("list");
        auto& r = o.AddBehaviour<UiRect>();
        // On screen this is 500x400 pixels, y 280..680. Six rows of 150 pixels need at least 900,
        // so there is room to scroll the full 100.
        r.size = {1000, 800};
        list = &o.AddBehaviour<platform::ScrollList>();
        for (int i = 0; i < 6; ++i)
            MakeButton(s, "row", clicks, &o).GetBehaviour<UiRect>()->size = {900, 300};
    });
    // Rows start at y = 280 + 10 on screen; the finger starts on the first and drags up 100 px.
    Tap(world, {270, 350}, {270, 250});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(list->scroll, 200, 1e-3f) << "100 screen pixels are 200 reference pixels";
    Tap(world, {270, 380}, {270, 380});
    // The first row has moved up from y 290..440 to 190..340, so y 380 is now below it. The rows
    // share one counter, which shows that a row was clicked but not which one.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
