// The power-up store, from the start screen and during a game.
#include <gtest/gtest.h>

#include <string>

#include "game/play/GameplayManager.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "game/store/ItemPurchase.h"
#include "game/store/StoreManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SceneList.h"
#include "scenes/StartScene.h"
#include "scenes/StorePanel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GamePrefs;
namespace store = scenes::store;

// Runs the game's own scenes with prepared preferences and reaches buttons and labels by object
// name, so the tests go through the same clicks as a player.
struct Store {
    Store(const std::string& scene, const std::function<void(platform::PreferenceStore&)>& prefs) {
        // Preferences are written before the scene loads, so the objects in it start from the
        // test's balance and stock.
        prefs(world.Engine().GetPrefs());
        scenes::RegisterScenes(world.Engine(), {});
        world.Load(scene);
        world.Frames(1);
    }
    // Returns false when no such object is found. True means that the button took the click, not
    // that a purchase went through.
    bool Click(const std::string& name) {
        platform::SceneObject* o = world.Scene().Find(name);
        return o && o->GetBehaviour<platform::Button>()->Click();
    }
    // Hidden labels are read as well. A missing one yields a text no label would show, so a
    // comparison fails with a readable message.
    std::string Text(const std::string& name) {
        platform::SceneObject* o = world.Scene().FindIncludingInactive(name);
        return o ? o->GetBehaviour<platform::Text>()->text : "<none>";
    }
    // A key that was not stored reads as -1, which cannot be mistaken for a count of 0.
    int Pref(const char* key) { return world.Engine().GetPrefs().GetInt(key, -1); }
    game::ItemPurchase& Offer(const char* name) {
        return *world.Scene().FindIncludingInactive(name)->GetBehaviour<game::ItemPurchase>();
    }
    // Relies on the plain lookup passing over inactive objects, unlike the lookup used for labels
    // and offers.
    bool DialogueShown() { return world.Scene().Find(store::DIALOGUE) != nullptr; }

    testing_support::TestWorld world;
};

// The three counts differ, so a purchase credited to the wrong power-up is noticed. Tornadoes
// start at 0 to cover buying the first ones.
void Stock(platform::PreferenceStore& p, int coins) {
    p.Set(GamePrefs::COINS, coins);
    p.Set(GamePrefs::COUNTER_BOMB, 1);
    p.Set(GamePrefs::COUNTER_HEARTH, 2);
    p.Set(GamePrefs::COUNTER_TORNADO, 0);
}

TEST(Store, OffersFromTheStartScreenChangeOnlyTheStoredValuesAndTheStoresLabels) {
    // The last three numbers are the stock expected afterwards. Buying all three with 900 coins
    // leaves 900 - 800 = 100 and adds 3 to each, turning 1, 2, 0 into 4, 5, 3.
    const struct {
        const char* name;
        const char* offer;
        int coins;
        int price;
        bool bought;
        int bombs, hearts, tornadoes;
    } cases[] = {
        {"price equal to the balance", store::OFFER_BOMB, 300, 300, true, 4, 2, 0},
        {"one coin short", store::OFFER_BOMB, 299, 300, false, 1, 2, 0},
        {"hearts", store::OFFER_HEART, 1000, 300, true, 1, 5, 0},
        {"tornadoes from none", store::OFFER_TORNADO, 1000, 400, true, 1, 2, 2},
        {"all three for one price", store::OFFER_ALL, 900, 800, true, 4, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so no balance or stock carries over from the one before.
        Store s("Start", [&c](platform::PreferenceStore& p) { Stock(p, c.coins); });
        ASSERT_TRUE(s.Click(scenes::start::STORE_BUTTON));
        s.world.Frames(1);
        EXPECT_EQ(s.Text(store::COIN_TEXT), std::to_string(c.coins));
        EXPECT_EQ(s.Offer(c.offer).price, c.price);
        // The click is expected to succeed in the case that is one coin short too: the offer stays
        // clickable, and the refusal shows as the dialogue.
        ASSERT_TRUE(s.Click(c.offer));
        EXPECT_EQ(s.DialogueShown(), !c.bought);
        // A refused purchase must leave the balance whole, with no part of the price taken.
        EXPECT_EQ(s.Pref(GamePrefs::COINS), c.bought ? c.coins - c.price : c.coins);
        EXPECT_EQ(s.Pref(GamePrefs::COUNTER_BOMB), c.bombs);
        EXPECT_EQ(s.Pref(GamePrefs::COUNTER_HEARTH), c.hearts);
        EXPECT_EQ(s.Pref(GamePrefs::COUNTER_TORNADO), c.tornadoes);
        // The coin label ends its count on the balance left.
        s.world.Seconds(3.5);
        // The label is compared with the stored balance, not with the table, so display and
        // storage are shown to agree.
        EXPECT_EQ(s.Text(store::COIN_TEXT), std::to_string(s.Pref(GamePrefs::COINS)));
        EXPECT_EQ(s.Text(store::BOMB_TEXT), std::to_string(c.bombs));
        EXPECT_EQ(s.Text(store::HEART_TEXT), std::to_string(c.hearts));
        EXPECT_EQ(s.Text(store::TORNADO_TEXT), std::to_string(c.tornadoes));
    }
}

// Passes the shop an offer built in the test, which shows that amount and price come from the
// offer and not from fixed values: 600 - 500 = 100 coins, and 2 more of each power-up.
TEST(Store, AnAllOfTwoForFiveHundredWithSixHundredLeavesOneHundred) {
    Store s("Start", [](platform::PreferenceStore& p) { Stock(p, 600); });
    game::ItemPurchase offer;
    offer.item = game::ItemPurchase::Item::ALL;
    offer.amount = 2;
    offer.price = 500;
    // The panel has not been opened here, so it is looked up among the inactive objects too.
    game::StoreManager& shop =
        *s.world.Scene().FindIncludingInactive(store::PANEL)->GetBehaviour<game::StoreManager>();
    shop.BuyItem(offer);
    EXPECT_EQ(s.Pref(GamePrefs::COINS), 100);
    EXPECT_EQ(s.Pref(GamePrefs::COUNTER_BOMB), 3);
    EXPECT_EQ(s.Pref(GamePrefs::COUNTER_HEARTH), 4);
    EXPECT_EQ(s.Pref(GamePrefs::COUNTER_TORNADO), 2);
}

// During a game the counts live in the wallet as well as in the preferences, and the game's own
// labels show them. A purchase has to reach all of these.
TEST(Store, APurchaseMidGameRefreshesEveryCountAndCoinLabelAndTheRunningStock) {
    Store s("Main", [](platform::PreferenceStore& p) {
        Stock(p, 1000);
        p.Set(GamePrefs::FIRST_TIME, 0);
    });
    ASSERT_TRUE(game::GameplayManager::instance);
    ASSERT_EQ(game::Wallet::Count(game::Wallet::PowerUp::TORNADO), 0);
    ASSERT_TRUE(s.Click("HudStoreButton"));
    s.world.Frames(1);
    // Two purchases in a row without a frame between them: 1000 - 400 - 300 leaves the 300 coins
    // checked below.
    ASSERT_TRUE(s.Click(store::OFFER_TORNADO));
    ASSERT_TRUE(s.Click(store::OFFER_BOMB));
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::TORNADO), 2);
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::BOMB), 4);
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::HEART), 2);
    // The labels on the game screen are read straight after the clicks, without a frame in
    // between, so the purchase itself must refresh them.
    EXPECT_EQ(s.Text("TornadoButtonCountText"), "2");
    EXPECT_EQ(s.Text("BombButtonCountText"), "4");
    EXPECT_EQ(s.Text("CoinCounterText"), "300");
    // The store's own coin label counts towards the new balance, so it is read only after that has
    // had time to finish.
    s.world.Seconds(3.5);
    EXPECT_EQ(s.Text(store::COIN_TEXT), "300");
    EXPECT_EQ(s.Text(store::TORNADO_TEXT), "2");
}

}  // namespace
