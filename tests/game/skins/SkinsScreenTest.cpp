// The skins screen on the packaged catalogue: rows, previews, purchases and the coin count-down.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/GamePrefs.h"
#include "game/skins/ElementDataSkin.h"
#include "game/skins/SkinCamera.h"
#include "game/skins/SkinManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SceneList.h"
#include "scenes/SkinsScene.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GamePrefs;

// Opens the skins scene in a test world and gives the tests short ways to read its rows and press
// its buttons. The row number k is the same in the catalogue, the screen rows and the names of
// buttons and previews.
struct SkinsScreen {
    explicit SkinsScreen(const std::function<void(platform::PreferenceStore&)>& prefs = {}) {
        // The preferences are written before the scene loads, so the rows are built from them.
        // `world` is declared last but is already constructed when this body runs.
        if (prefs) prefs(world.Engine().GetPrefs());
        scenes::RegisterScenes(world.Engine(), {});
        world.Load("Skins");
        world.Frames(1);
    }
    // The manager is looked up in the current scene and dereferenced, so this may be called only
    // while the skins scene is loaded.
    game::SkinManager& Manager() { return *world.Scene().FindBehaviour<game::SkinManager>(); }
    /// The row of the catalogue skin whose resource name is `cube`.
    std::size_t RowOf(const std::string& cube) {
        const auto& data = Manager().skinCubesData;
        for (std::size_t k = 0; k < data.size(); ++k)
            if (data[k].cube == cube) return k;
        // An unknown name marks the test as failed but does not stop it; the test then continues
        // with row 0, and later failures may be mere consequences.
        ADD_FAILURE() << "no skin " << cube;
        return 0;
    }
    game::ElementDataSkin& Row(std::size_t k) { return *Manager().Rows().at(k); }
    // Checks the button's parents as well, so a button inside a hidden object counts as not shown.
    bool BuyShown(std::size_t k) { return Row(k).buyButton->Object().ActiveInHierarchy(); }
    std::string Description(std::size_t k) { return Row(k).description->text; }
    std::string Coins() {
        return world.Scene()
            .FindIncludingInactive(scenes::skins::COIN_TEXT)
            ->GetBehaviour<platform::Text>()
            ->text;
    }
    bool Click(const std::string& name) {
        // Returns false when no object of that name is found, so an ASSERT_TRUE around a click
        // also proves that the control is on the screen.
        platform::SceneObject* o = world.Scene().Find(name);
        return o && o->GetBehaviour<platform::Button>()->Click();
    }
    // The default of 1000 is the balance of a player who has no coins stored yet, the same figure
    // that the coin text shows at the start.
    int Balance() { return world.Engine().GetPrefs().GetInt(GamePrefs::COINS, 1000); }

    testing_support::TestWorld world;
};

TEST(SkinsScreen, EveryCatalogueRowWithItsPreviewTexture) {
    SkinsScreen s;
    const auto& data = s.Manager().skinCubesData;
    ASSERT_GE(data.size(), 8u);
    ASSERT_EQ(s.Manager().Rows().size(), data.size());
    EXPECT_EQ(s.Coins(), "1000");
    for (std::size_t k = 0; k < data.size(); ++k) {
        SCOPED_TRACE(data[k].nameCube);
        EXPECT_EQ(s.Row(k).nameCube->text, data[k].nameCube);
        EXPECT_EQ(s.Row(k).coins->text, std::to_string(data[k].price));
        const std::string texture = s.Row(k).image->texture;
        // The row's image and the preview's camera must name the same texture: the camera draws
        // into it and the row displays it. A shift by one index would show a neighbour's skin.
        EXPECT_EQ(texture, s.Manager().renderTextures.at(k));
        // Previews are found by index, and their x follows from it: the one for row 3 stands at
        // 1000 + 300 = 1300.
        platform::SceneObject* preview = s.world.Scene().Find("SkinPreview_" + std::to_string(k));
        ASSERT_NE(preview, nullptr);
        auto* camera = preview->GetBehaviour<game::SkinCamera>();
        EXPECT_EQ(camera->cameraSkin->targetTexture, texture);
        EXPECT_EQ(camera->values.front()->text, std::to_string(data[k].valueCube));
        // The previews stand 100 units apart.
        EXPECT_FLOAT_EQ(preview->GetTransform().Position().x,
                        1000.0f + 100.0f * static_cast<float>(k));
        // Model 0 for material skins, the skin's own model otherwise.
        for (std::size_t m = 0; m < camera->skins.size(); ++m)
            EXPECT_EQ(camera->skins[m]->ActiveSelf(), m == static_cast<std::size_t>(data[k].type));
        // A skin with a description is unlocked elsewhere and has no buy button.
        EXPECT_EQ(s.BuyShown(k), data[k].description.empty());
    }
}

TEST(SkinsScreen, AnUnlockedRowSaysSoAndHasNoBuyButtonHoweverItWasUnlocked) {
    // polka is unlocked under its resource name, as a purchase does it, and cheese under the
    // CHEESE_SKIN key. Both must lead to the same look.
    SkinsScreen s([](platform::PreferenceStore& p) {
        p.Set("polka", 1);
        p.Set(GamePrefs::CHEESE_SKIN, 1);
    });
    for (const char* cube : {"polka", "cheese"}) {
        SCOPED_TRACE(cube);
        EXPECT_EQ(s.Description(s.RowOf(cube)), "Unlock!!!");
        EXPECT_FALSE(s.BuyShown(s.RowOf(cube)));
    }
}

TEST(SkinsScreen, BuyingAtExactlyTheBalanceWorksAndTheDisplayCountsDownToZero) {
    SkinsScreen s;
    const std::size_t k = s.RowOf("blueprint");
    // Pins the catalogue price to the starting balance. If the price is ever changed, the test
    // stops here instead of no longer trying the exact limit.
    ASSERT_EQ(s.Manager().skinCubesData[k].price, 1000);
    ASSERT_TRUE(s.Click("SkinBuy_" + std::to_string(k)));
    EXPECT_EQ(s.world.Engine().GetPrefs().GetInt("blueprint", 0), 1);
    // The stored balance drops to 0 at once, while the coin text takes its time, as the checks
    // further down show.
    EXPECT_EQ(s.Balance(), 0);
    EXPECT_EQ(s.Description(k), "Unlock!!!");
    EXPECT_FALSE(s.BuyShown(k));
    platform::SceneObject* preview = s.world.Scene().Find("SkinPreview_" + std::to_string(k));
    auto* camera = preview->GetBehaviour<game::SkinCamera>();
    EXPECT_TRUE(camera->starParticles->ActiveSelf());
    EXPECT_EQ(camera->animator->LastTrigger(), "Start");
    // After 1.5 seconds the text must be strictly between 1000 and 0, and after 3.5 seconds in all
    // it must have reached 0 with the count-down stopped.
    s.world.Seconds(1.5);
    const int midway = std::stoi(s.Coins());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    s.world.Seconds(2);
    EXPECT_EQ(s.Coins(), "0");
    EXPECT_FALSE(s.Manager().countDown.Running());
}

TEST(SkinsScreen, TooFewCoinsShowsThePopUpAndKeepsTheButton) {
    // The test relies on candy costing more than 299 coins.
    SkinsScreen s([](platform::PreferenceStore& p) { p.Set(GamePrefs::COINS, 299); });
    const std::size_t k = s.RowOf("candy");
    ASSERT_TRUE(s.Click("SkinBuy_" + std::to_string(k)));
    EXPECT_TRUE(s.world.Scene().Find(scenes::skins::POPUP) != nullptr);
    EXPECT_EQ(s.world.Scene().Find(scenes::skins::POPUP_TEXT)->GetBehaviour<platform::Text>()->text,
              "You dont have coins");
    // A refused purchase must leave everything as it was: the button, the balance and the skin's
    // own preference.
    EXPECT_TRUE(s.BuyShown(k));
    EXPECT_EQ(s.Balance(), 299);
    EXPECT_EQ(s.world.Engine().GetPrefs().GetInt("candy", 0), 0);
    ASSERT_TRUE(s.Click(scenes::skins::POPUP_CLOSE));
    // Find returns null for the closed pop-up, so the check holds whether it is hidden or removed,
    // as long as Find passes over inactive objects.
    EXPECT_EQ(s.world.Scene().Find(scenes::skins::POPUP), nullptr);
}

TEST(SkinsScreen, TheBackControlLoadsTheStartSceneAndThePreviewsGoWithTheScreen) {
    SkinsScreen s;
    const std::size_t before = s.world.Scene().FindBehaviours<platform::Camera>().size();
    // There is a camera for each preview besides the one for the screen, so their number exceeds
    // that of the skins.
    EXPECT_GT(before, s.Manager().skinCubesData.size());
    ASSERT_TRUE(s.Click(scenes::skins::BACK_BUTTON));
    // The scene change takes effect with the next frame, not inside the click.
    s.world.Frames(1);
    EXPECT_EQ(s.world.Scene().Name(), "Start");
    // Passing true includes inactive cameras, so a preview left behind in a disabled state would
    // be found as well by its texture.
    for (platform::Camera* c : s.world.Scene().FindBehaviours<platform::Camera>(true))
        EXPECT_TRUE(c->targetTexture.empty());
}

}  // namespace
