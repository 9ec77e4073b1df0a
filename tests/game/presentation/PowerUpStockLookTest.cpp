// The empty look of a power-up button follows the wallet's count, which it reads again whenever
// the preference store has changed: each way the count changes shows in the next frame, and so
// does the look wired to another power-up or another image.
#include <gtest/gtest.h>

#include <functional>

#include "game/presentation/PowerUpStockLook.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Image.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace {

using game::Wallet;
using PowerUp = Wallet::PowerUp;

TEST(PowerUpStockLook, EveryChangeOfTheCountShowsInTheNextFrame) {
    testing_support::TestWorld world;
    world.Load("Button", [](platform::Scene& s) {
        auto& look = s.CreateObject("HeartButton").AddBehaviour<game::PowerUpStockLook>();
        look.item = PowerUp::HEART;
        look.icon = s.CreateObject("Icon").AddBehaviour<platform::Image>();
        look.badge = s.CreateObject("Badge").AddBehaviour<platform::Image>();
    });
    auto* look = world.Scene().FindBehaviour<game::PowerUpStockLook>();
    ASSERT_NE(look, nullptr);
    // The empty look shows as an icon that is partly transparent. The icon is looked up through
    // the component on each call, so the check follows when a step swaps it.
    const auto empty = [&] { return look->icon->color.a < 1; };

    // The look is applied by a frame update, so one frame has to pass before the first check.
    world.Frames(1);
    EXPECT_TRUE(empty()) << "a new player holds no hearts";

    // The steps share one world and build on each other, so their order matters. The heart count
    // runs 2, 0, 0, 1, stays at 1 while the look is turned away and back, then goes to 0. Turning
    // back to hearts shows stock only because the direct write left 1 there.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool emptyAfter;
    } steps[] = {
        {"the wallet pays out", [] { Wallet::AddCount(PowerUp::HEART, 2); }, false},
        {"the wallet spends the last", [] { Wallet::SetCount(PowerUp::HEART, 0); }, true},
        {"another count changes", [] { Wallet::SetCount(PowerUp::BOMB, 4); }, true},
        {"the store is written past the wallet (a drive session's setpref)",
         [] { platform::PlayerPrefs::SetInt(game::GamePrefs::COUNTER_HEARTH, 1); }, false},
        {"the look is turned to a power-up of none", [&] { look->item = PowerUp::TORNADO; }, true},
        {"the look is turned back", [&] { look->item = PowerUp::HEART; }, false},
        {"the look is put on a new icon",
         [&] {
             Wallet::SetCount(PowerUp::HEART, 0);
             // This frame lets the look take in the count of 0 on the old icon. The new icon then
             // arrives with no further change in the store, so it turns empty only if the swap
             // itself is noticed.
             world.Frames(1);
             look->icon = world.Scene().CreateObject("NewIcon").AddBehaviour<platform::Image>();
         },
         true},
        {"the store is emptied", [] { platform::PlayerPrefs::DeleteAll(); }, true},
    };
    for (const auto& step : steps) {
        step.apply();
        // Exactly one frame: a look that caught up later would fail here.
        world.Frames(1);
        // The step's text is printed on failure, since the loop gives no other hint of which
        // change was missed.
        EXPECT_EQ(empty(), step.emptyAfter) << step.change;
    }
}

}  // namespace
