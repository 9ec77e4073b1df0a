// The message pop-up and the floating merge number.
#include <gtest/gtest.h>

#include "game/presentation/FloatingScoreText.h"
#include "game/presentation/PopUpDialogueText.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Text.h"
#include "tests/support/TestWorld.h"

using game::FloatingScoreText;
using game::PopUpDialogueText;
using testing_support::TestWorld;

TEST(PopUpDialogueText, HiddenAtSceneStartThenShowsAndHidesItsMessage) {
    TestWorld world;
    PopUpDialogueText* popUp = nullptr;
    platform::SceneObject* panel = nullptr;
    world.Load("PopUp", [&](platform::Scene& s) {
        popUp = &s.CreateObject("PopUp").AddBehaviour<PopUpDialogueText>();
        panel = &s.CreateObject("Panel");
        // The panel is an object apart from the one holding the behaviour, so hiding it leaves the
        // pop-up itself active and able to show the next message. The message text is a child of
        // the panel and disappears with it.
        popUp->background = panel;
        popUp->dialogue = s.CreateObject("Message", panel).AddBehaviour<platform::Text>();
    });
    // The panel is checked after one frame, once the start-up code has had its chance to hide it.
    world.Frames(1);
    EXPECT_EQ(PopUpDialogueText::instance.Get(), popUp);
    EXPECT_FALSE(panel->ActiveSelf());
    popUp->Show("You dont have coins");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(popUp->dialogue->text, "You dont have coins");
    world.Frames(30);
    EXPECT_TRUE(panel->ActiveSelf()) << "stays until closed";
    popUp->Hide();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(FloatingScoreText, RisesFadesAndRemovesItselfWhenItsAnimationEnds) {
    TestWorld world;
    platform::SceneObject* points = nullptr;
    world.Load("Points", [&](platform::Scene& s) {
        points = &s.CreateObject("PointsText");
        points->GetTransform().SetPosition({1, 2, 3});
        points->AddBehaviour<platform::TextLabel>().text = "64+";
        auto& floating = points->AddBehaviour<FloatingScoreText>();
        floating.rise = 2;
        floating.duration = 1;
    });
    platform::ObjectRef<platform::SceneObject> ref(points);
    // A plain pointer into the object, valid only until the object removes itself; after the last
    // step only ref may be looked at.
    auto* label = points->GetBehaviour<platform::TextLabel>();
    world.Seconds(0.4);
    // Starting at y = 2 with a rise of 2, the text must be past 2.5 at 0.4 s, still fully opaque.
    // By 0.8 s it is partly faded, and at 1.1 s the one-second life is over.
    EXPECT_GT(points->GetTransform().Position().y, 2.5f);
    EXPECT_FLOAT_EQ(label->color.a, 1) << "readable while it rises";
    world.Seconds(0.4);
    EXPECT_LT(label->color.a, 1);
    EXPECT_GT(label->color.a, 0);
    world.Seconds(0.3);
    EXPECT_FALSE(ref);
}
