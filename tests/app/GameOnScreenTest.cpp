// The gameplay scene drawn for real (offscreen, Mesa's software renderer in CI): the waiting
// cube wears its value's colour and number where the drive protocol says it is, and a game over
// puts its panel on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <utility>

#include "game/automation/AutoPlayer.h"
#include "game/automation/GameProbe.h"
#include "game/play/GameplayManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/render/Window.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/storage/JsonValue.h"
#include "scenes/SceneList.h"
#include "tests/support/SharedWindow.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::Pixmap;
using platform::Vec3;

/// Hue in degrees of an RGB colour with channels 0 to 1.
float Hue(float r, float g, float b) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx - mn < 1e-4f) return 0;
    float h = mx == r   ? (g - b) / (mx - mn)
              : mx == g ? 2 + (b - r) / (mx - mn)
                        : 4 + (r - g) / (mx - mn);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

float HueGap(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

class GameOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ = testing_support::SharedWindow(error);
        if (!window_) GTEST_SKIP() << "no OpenGL here (" << error << ")";
        scenes::RegisterScenes(world_.Engine(), {});
        world_.Load("Main");
    }
    void TearDown() override { world_.Engine().SetRenderBackend(nullptr); }

    /// Draws the scene as it stands for a few frames and returns the last one.
    Pixmap Draw() {
        world_.Engine().SetRenderBackend(window_->CreateRenderer());
        world_.Frames(30);
        auto frame = window_->ReadPixels();
        EXPECT_TRUE(frame);
        return frame ? *frame : Pixmap();
    }

    /// Where the drive protocol says a world point is on screen.
    Vec3 Screen(Vec3 p) {
        std::ostringstream cmd;
        cmd << R"({"op":"screen","x":)" << p.x << R"(,"y":)" << p.y << R"(,"z":)" << p.z << "}";
        auto answer = platform::JsonValue::Parse(drive_.Handle(cmd.str()));
        return {static_cast<float>(answer->Find("x")->AsDouble().value_or(-1)),
                static_cast<float>(answer->Find("y")->AsDouble().value_or(-1)), 0};
    }

    platform::Window* window_ = nullptr;
    testing_support::TestWorld world_;
    platform::DriveProtocol drive_{world_.Engine(), world_.Input(), &game::GameProbe::Fill};
};

TEST_F(GameOnScreen, TheWaitingCubeShowsItsValuesColourAndNumber) {
    world_.Seconds(1);
    auto launch = game::GameProbe::LaunchCube();
    ASSERT_TRUE(launch);
    const Pixmap frame = Draw();
    ASSERT_FALSE(frame.Empty());

    // The face towards the camera; a point near its lower corner is clear of the number.
    const Vec3 face = launch->position - Vec3{0, 0, 0.81f};
    const Vec3 corner = Screen(face + Vec3{-0.5f, -0.45f, 0});
    const std::uint8_t* px = frame.At(int(corner.x), int(corner.y));
    const platform::Color expected =
        game::CubeSpawnController::instance->ColorFactoryRef->GetColorByValue(launch->value);
    EXPECT_LT(HueGap(Hue(px[0] / 255.f, px[1] / 255.f, px[2] / 255.f),
                     Hue(expected.r, expected.g, expected.b)),
              20)
        << "pixel " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);

    // The number in the face's middle: white glyphs with a dark outline.
    const Vec3 centre = Screen(face);
    int white = 0, dark = 0;
    for (int y = int(centre.y) - 10; y <= int(centre.y) + 10; ++y)
        for (int x = int(centre.x) - 10; x <= int(centre.x) + 10; ++x) {
            const std::uint8_t* p = frame.At(x, y);
            white += p[0] > 215 && p[1] > 215 && p[2] > 215;
            dark += p[0] < 80 && p[1] < 80 && p[2] < 80;
        }
    EXPECT_GT(white, 15);
    EXPECT_GT(dark, 3);
}

TEST_F(GameOnScreen, AGameOverPutsItsPanelOnTheScreen) {
    game::AutoPlayer bot(world_.Engine(), world_.Input(), 3);
    bot.restartAfterGameOver = false;
    bot.Play(1000);
    ASSERT_TRUE(game::GameProbe::IsGameOver());
    const Pixmap frame = Draw();
    ASSERT_FALSE(frame.Empty());

    // The heading sits on the panel's light card: its rectangle holds the card and the letters.
    platform::Text* heading = game::GameplayManager::instance->newhighscore.Get();
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->Object().ActiveInHierarchy());
    const auto rect =
        heading->Object().GetBehaviour<platform::UiRect>()->ScreenRect(frame.width, frame.height);
    int card = 0, letters = 0;
    for (int y = int(rect.y); y < int(rect.y + rect.h); ++y)
        for (int x = int(rect.x); x < int(rect.x + rect.w); ++x) {
            const std::uint8_t* p = frame.At(x, y);
            const bool light = p[0] > 230 && p[1] > 230 && p[2] > 230;
            (light ? card : letters)++;
        }
    EXPECT_GT(card, letters) << "the card lies behind the heading";
    EXPECT_GT(letters, 100) << "the heading's letters show";
}

TEST_F(GameOnScreen, AnOpenPanelsCardHidesTheGameBehindIt) {
    world_.Seconds(1);
    ASSERT_TRUE(
        platform::JsonValue::Parse(drive_.Handle(R"({"op":"click","name":"HudStoreButton"})"))
            ->Find("ok")
            ->AsBool()
            .value_or(false));
    const Pixmap frame = Draw();
    ASSERT_FALSE(frame.Empty());
    // The strip of card between two offers, over the board and its cubes: the card's own colour
    // and nothing of what lies behind.
    auto rect = [&](const char* name) {
        return world_.Scene().Find(name)->GetBehaviour<platform::UiRect>()->ScreenRect(
            frame.width, frame.height);
    };
    const auto upper = rect("OfferBombRow"), lower = rect("OfferHeartRow");
    const int y = int((upper.y + upper.h + lower.y) / 2);
    int seen = 0, other = 0;
    for (int x = int(upper.x); x < int(upper.x + upper.w); ++x, ++seen) {
        const std::uint8_t* p = frame.At(x, y);
        if (p[0] < 253 || p[1] < 253 || p[2] < 253) ++other;
    }
    EXPECT_GT(seen, 100);
    EXPECT_EQ(other, 0) << "the game shows through the card";
}

TEST(GameOnThePhoneScreen, ThePowerUpButtonsStandClearOfTheBanner) {
    std::string error;
    platform::Window* window = testing_support::SharedWindow(error);
    if (!window) GTEST_SKIP() << "no OpenGL here (" << error << ")";
    testing_support::TestWorld::Options o;
    o.platform = platform::RuntimePlatform::Android;
    testing_support::TestWorld world(std::move(o));
    scenes::RegisterScenes(world.Engine(), {});
    world.Load("Splash");  // where the advertising adapter and its overlay are made
    world.Engine().LoadSceneNow("Main");
    world.Seconds(2.5);  // the network loads and shows its banner
    world.Engine().SetRenderBackend(window->CreateRenderer());
    world.Frames(10);
    auto frame = window->ReadPixels();
    world.Engine().SetRenderBackend(nullptr);
    ASSERT_TRUE(frame);
    auto bannerColoured = [](const std::uint8_t* p) {
        return p[0] > 230 && p[1] > 170 && p[1] < 215 && p[2] < 90;
    };
    const platform::SceneObject* banner = world.Scene().Find("AdBanner");
    ASSERT_NE(banner, nullptr) << "no banner up";
    const auto strip =
        banner->GetBehaviour<platform::UiRect>()->ScreenRect(frame->width, frame->height);
    ASSERT_TRUE(bannerColoured(frame->At(4, int(strip.y + strip.h / 2)))) << "no banner drawn";
    for (const char* name : {"BombButton", "HeartButton", "TornadoButton"}) {
        SCOPED_TRACE(name);
        const auto button = world.Scene().Find(name)->GetBehaviour<platform::UiRect>()->ScreenRect(
            frame->width, frame->height);
        EXPECT_LE(button.y + button.h, strip.y);
        // The button's whole lower half is drawn, none of it covered by the banner.
        int covered = 0;
        for (int y = int(button.y + button.h / 2); y < int(button.y + button.h) - 1; ++y)
            covered += bannerColoured(frame->At(int(button.x + button.w / 2), y));
        EXPECT_EQ(covered, 0);
    }
}

// What only drawing needs (trails, the renderer's own state) is skipped in a game that draws
// nothing; the game must come out the same either way.
TEST(GameWithAndWithoutDrawing, TheBotPlaysTheSameGameBitForBit) {
    std::string error;
    platform::Window* window = testing_support::SharedWindow(error);
    if (!window) GTEST_SKIP() << "no OpenGL here (" << error << ")";
    auto play = [&](bool draw) {
        testing_support::TestWorld world;
        scenes::RegisterScenes(world.Engine(), {});
        world.Load("Main");
        if (draw) world.Engine().SetRenderBackend(window->CreateRenderer());
        game::AutoPlayer bot(world.Engine(), world.Input(), 5);
        game::AutoplaySummary summary = bot.Play(6);
        std::ostringstream board;
        for (const auto& cube : game::GameProbe::BoardCubes())
            board << std::setprecision(9) << cube.value << '@' << cube.position.x << ','
                  << cube.position.y << ',' << cube.position.z << ' ';
        world.Engine().SetRenderBackend(nullptr);
        return std::make_pair(summary, board.str());
    };
    const auto headless = play(false);
    const auto drawn = play(true);
    EXPECT_EQ(headless.first.throws, 6);
    EXPECT_EQ(headless.first.merges, drawn.first.merges);
    EXPECT_EQ(headless.first.score, drawn.first.score);
    EXPECT_EQ(headless.first.cubes, drawn.first.cubes);
    EXPECT_EQ(headless.first.gameSeconds, drawn.first.gameSeconds);
    EXPECT_EQ(headless.second, drawn.second) << "every cube ends where it did without drawing";
}

}  // namespace
