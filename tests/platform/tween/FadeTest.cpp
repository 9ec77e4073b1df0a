// Scene changes behind a fade: one load, hidden behind the colour, and an overlay that goes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/EventSystem.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/UiRect.h"
#include "platform/runtime/Engine.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Steps simulated time through scene changes made with Fade::LoadScene and checks the overlay's
// opacity, the current scene and how often each scene was built. The fixture registers three
// scenes whose builders count their runs, opens "From", and then forgets the counts so that later
// ones come from the fades. A default fade takes about half a second to cover the screen, loads
// the scene once while covered, and takes as long again to clear before its overlay is removed.
class Fades : public ::testing::Test {
protected:
    void SetUp() override {
        // The builders run later, so each copies the name pointer, which points to a literal;
        // capturing the loop variable by reference would leave it dangling.
        for (const char* name : {"From", "To", "Elsewhere"})
            world.Engine().RegisterScene(name, [this, name](Scene& s) {
                ++builds[name];
                s.CreateObject(std::string(name) + "Content");
            });
        world.Load("From");
        builds.clear();
    }
    // Looked up anew in the current scene on each call, because the scene changes during a fade
    // and the result is null once the overlay has gone.
    Fade* Overlay() { return world.Scene().FindBehaviour<Fade>(); }

    TestWorld world;
    // Reading a name that was never built gives 0, so tests can compare counts without looking for
    // the key first.
    std::map<std::string, int> builds;
};

}  // namespace

TEST_F(Fades, LoadsTheSceneOnceBehindTheColourThenRemovesItsOverlay) {
    Fade::LoadScene("To", Color::Cyan());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Fade::IsFading());
    const Image* image = Overlay()->Object().GetBehaviour<Image>();
    const UiRect* rect = Overlay()->Object().GetBehaviour<UiRect>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->layer, Fade::LAYER);
    // Opacity changes during the fade, so it is replaced by 1 and only red, green and blue are
    // compared.
    EXPECT_EQ((Color{image->color.r, image->color.g, image->color.b, 1}), Color::Cyan());
    const UiRect::Rect r =
        rect->ScreenRect(world.Engine().ScreenWidth(), world.Engine().ScreenHeight());
    // The overlay may reach past the screen but must not fall short on any side.
    EXPECT_LE(r.x, 0);
    EXPECT_LE(r.y, 0);
    EXPECT_GE(r.x + r.w, static_cast<float>(world.Engine().ScreenWidth()));
    EXPECT_GE(r.y + r.h, static_cast<float>(world.Engine().ScreenHeight()));

    // Half of the way in, so the opacity should be near 0.5; the tolerance allows for whole
    // frames.
    world.Seconds(0.25);
    EXPECT_NEAR(Overlay()->Alpha(), 0.5f, 0.05f);
    EXPECT_EQ(world.Scene().Name(), "From");

    // The load happens at the end of the frame in which the colour covers the screen.
    while (world.Scene().Name() == "From" && world.Engine().GetTime().time < 2) world.Frames(1);
    // The loop gives up at 2 seconds, so a load that never comes fails here instead of hanging.
    EXPECT_NEAR(world.Engine().GetTime().time, Fade::DEFAULT_SECONDS, 0.02);
    EXPECT_EQ(builds["To"], 1);
    ASSERT_NE(Overlay(), nullptr) << "the overlay survives the load";
    EXPECT_FLOAT_EQ(Overlay()->Alpha(), 1);

    world.Seconds(0.25);
    EXPECT_NEAR(Overlay()->Alpha(), 0.5f, 0.05f);
    // Together with the 0.25 above this makes 0.55 seconds since the load, just past the end of
    // the fade.
    world.Seconds(0.3);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Fade::IsFading());
    // Inactive objects are searched too, so an overlay that was only switched off would be found.
    EXPECT_EQ(world.Scene().FindIncludingInactive("Fade"), nullptr);
    // More time passes to show that the load is not repeated.
    world.Seconds(1);
    EXPECT_EQ(builds["To"], 1);
    EXPECT_EQ(world.Scene().Name(), "To");
}

TEST_F(Fades, TheOverlayTakesTouchesMeantForButtonsOfTheSceneBeingLeft) {
    int clicks = 0;
    world.Load("WithButton", [&clicks](Scene& s) {
        SceneObject& o = s.CreateObject("Button");
        o.AddBehaviour<UiRect>().size = {200, 200};
        o.AddBehaviour<Image>();
        o.AddBehaviour<Button>().AddListener([&clicks] { ++clicks; });
    });
    const Vec2 centre{static_cast<float>(world.Engine().ScreenWidth()) / 2,
                      static_cast<float>(world.Engine().ScreenHeight()) / 2};
    auto tap = [&] {
        world.Touch(TouchPhase::Began, centre);
        world.Touch(TouchPhase::Ended, centre);
    };
    // Without this first tap, a button that never worked would make the later check pass for the
    // wrong reason.
    tap();
    ASSERT_EQ(clicks, 1) << "the button does not take a tap even without a fade";

    Fade::LoadScene("To", Color::White());
    EXPECT_TRUE(EventSystem::IsPointerOverUi({1, 1})) << "a corner of the screen is left open";
    // No time is stepped here after the request, so the overlay has to take touches from the
    // start, not only once it is opaque.
    tap();
    EXPECT_EQ(clicks, 1) << "a button of the scene being left was pressed through the fade";
}

TEST_F(Fades, ARequestDuringAFadeTakesItOverAndItsSceneOpens) {
    // Asked for while the first fade comes in (its scene not loaded yet) or goes out (loaded).
    struct Case {
        // Seconds into the first fade. The load comes at about 0.5, so at 0.2 "To" has not been
        // built and at 0.7 it has been built once.
        double after;
        int firstBuilds;
    };
    for (const Case c : {Case{0.2, 0}, Case{0.7, 1}}) {
        SCOPED_TRACE(c.after);
        world.Load("From");
        builds.clear();
        Fade::LoadScene("To", Color::White());
        world.Seconds(c.after);
        Log::Clear();
        Fade::LoadScene("Elsewhere", Color::Red());
        EXPECT_EQ(Log::Lines().size(), 1u);
        const Image* image = Overlay()->Object().GetBehaviour<Image>();
        EXPECT_EQ((Color{image->color.r, image->color.g, image->color.b, 1}), Color::Red());
        // Longer than a full fade in and out, about 1 second, so the second request is finished
        // whichever phase it took over.
        world.Seconds(1.2);
        EXPECT_EQ(builds["To"], c.firstBuilds);
        EXPECT_EQ(builds["Elsewhere"], 1);
        EXPECT_EQ(world.Scene().Name(), "Elsewhere");
        EXPECT_FALSE(Fade::IsFading());
    }
}

TEST_F(Fades, AnUnknownSceneFadesBackOverTheSameScene) {
    Log::Clear();
    Fade::LoadScene("Nowhere", Color::White());
    world.Seconds(1.2);
    EXPECT_EQ(world.Scene().Name(), "From");
    // The content is still there, so the old scene was not torn down for a load that could not
    // happen.
    EXPECT_NE(world.Scene().Find("FromContent"), nullptr);
    EXPECT_FALSE(Fade::IsFading());
    EXPECT_FALSE(Log::Lines().empty());
}
