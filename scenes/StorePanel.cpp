// The power-up store panel: a card of four offers.
#include "scenes/StorePanel.h"

#include <string>

#include "game/presentation/GenericButtonTween.h"
#include "game/store/ItemPurchase.h"
#include "game/store/StoreManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "scenes/FrontUi.h"

namespace scenes {

using platform::Color;
using platform::SceneObject;
using namespace scenes::ui;
using Item = game::ItemPurchase::Item;

namespace {

// Lays out the store card from a table of offers and connects it to the StoreManager that sits on
// the panel. Each offer becomes a row whose button carries an ItemPurchase with the item, amount
// and price, and a tap hands that to BuyItem. The manager also receives the labels it has to keep
// current. OpenStore later finds the manager through the panel handle, so callers need to keep
// nothing else.
struct Offer {
    const char* name;
    const char* title;
    const char* sprite;
    Item item;
    int amount;
    int price;
};

// The order is part of the logic: the first three rows are matched by index with the count labels,
// and the combined offer must stay last because it has no count of its own.
constexpr Offer OFFERS[] = {
    {store::OFFER_BOMB, "Bombs", "bomb", Item::BOMB, 3, 300},
    {store::OFFER_HEART, "Hearts", "heart", Item::HEART, 3, 300},
    {store::OFFER_TORNADO, "Tornadoes", "tornado", Item::TORNADO, 2, 400},
    {store::OFFER_ALL, "All three", "star", Item::ALL, 3, 800},
};

}  // namespace

platform::ObjectRef<SceneObject> BuildStore(platform::Scene& scene) {
    SceneObject& panel = Card(scene, store::PANEL, {940, 1420});
    auto& manager = panel.AddBehaviour<game::StoreManager>();
    const platform::ObjectRef<game::StoreManager> shop(manager);

    SceneObject& title =
        Element(scene, "StoreTitle", &panel, {0.5f, 0}, {0.5f, 0}, {0, 50}, {700, 90});
    AddText(title, "STORE", 76, INK);
    // Closing only deactivates the panel. It is kept with all its wiring, so OpenStore can show
    // the same one again.
    IconButton(scene, store::CLOSE_BUTTON, &panel, {1, 0}, {1, 0}, {-30, 30}, 100, "close",
               SECONDARY, INK)
        .AddListener([p = platform::ObjectRef<SceneObject>(panel)] {
            if (SceneObject* o = p.Get()) o->SetActive(false);
        });
    SceneObject& balance =
        Element(scene, "StoreBalance", &panel, {0.5f, 0}, {0.5f, 0}, {0, 160}, {380, 90});
    AddImage(balance, "rounded", Color{0.96f, 0.93f, 0.84f, 1}).cornerRadius = 45;
    manager.coinPop = CoinPop(balance);
    SceneObject& coin =
        Element(scene, "StoreCoinIcon", &balance, {0, 0.5f}, {0, 0.5f}, {18, 0}, {64, 64});
    AddImage(coin, "coin", GOLD);
    // Inside the 380 wide pill the label covers 90 to 350 and the icon 18 to 82, so a long balance
    // grows leftwards to the icon without touching it.
    SceneObject& coinLabel =
        Element(scene, store::COIN_TEXT, &balance, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {260, 70});
    manager.coinText = AddText(coinLabel, "0", 52, INK, platform::Text::Align::Right);

    const char* countNames[] = {store::BOMB_TEXT, store::HEART_TEXT, store::TORNADO_TEXT};
    // The bound repeats the length of OFFERS, and the tests for i < 3 repeat that of countNames.
    // Adding an offer means changing the table, this bound, those tests and the choice of label
    // field together.
    for (int i = 0; i < 4; ++i) {
        const Offer& offer = OFFERS[i];
        // Rows start at 300, 540, 780 and 1020. At 210 high they leave gaps of 30, and the last
        // one ends at 1230 in a card of 1420.
        const float y = 300 + 240 * static_cast<float>(i);
        SceneObject& row = Element(scene, std::string(offer.name) + "Row", &panel, {0.5f, 0},
                                   {0.5f, 0}, {0, y}, {840, 210});
        AddImage(row, "rounded", Color{0.95f, 0.96f, 0.98f, 1}).cornerRadius = 40;
        SceneObject& icon = Element(scene, std::string(offer.name) + "Icon", &row, {0, 0.5f},
                                    {0, 0.5f}, {30, 0}, {130, 130});
        AddImage(icon, offer.sprite, Color::White());
        // One size per role: every title at one size, every line under it at another, and the
        // count beside its label.
        SceneObject& name = Element(scene, std::string(offer.name) + "Title", &row, {0, 0}, {0, 0},
                                    {190, 36}, {390, 66});
        AddText(name, std::string(offer.title) + " x" + std::to_string(offer.amount), 46, INK,
                platform::Text::Align::Left);
        // Narrower where a count follows: 190 + 250 ends at 440, just before the count at 445. The
        // combined offer uses the full width of its title.
        SceneObject& have = Element(scene, std::string(offer.name) + "Have", &row, {0, 0}, {0, 0},
                                    {190, 112}, {i < 3 ? 250.0f : 390.0f, 56});
        if (i < 3) {
            AddText(have, "You have:", 38, MUTED, platform::Text::Align::Left);
            SceneObject& count =
                Element(scene, countNames[i], &row, {0, 0}, {0, 0}, {445, 112}, {120, 56});
            // The index selects which of the manager's fields receives this label: 0 bombs, 1
            // hearts, 2 tornadoes.
            platform::Text& t = AddText(count, "0", 38, INK, platform::Text::Align::Left);
            (i == 0 ? manager.bombText : i == 1 ? manager.heartText : manager.tornadoText) = t;
        } else {
            AddText(have, "Every power-up", 38, MUTED, platform::Text::Align::Left);
        }
        platform::Button& buy =
            TextButton(scene, offer.name, &row, {1, 0.5f}, {-150, 0}, {240, 120},
                       std::to_string(offer.price), GREEN, Color::White(), 52);
        // The purchase data sits on the button's own object and comes from the same table row as
        // the visible price, so label and data cannot drift apart.
        auto& purchase = buy.Object().AddBehaviour<game::ItemPurchase>();
        purchase.item = offer.item;
        purchase.amount = offer.amount;
        purchase.price = offer.price;
        buy.AddListener([shop, p = platform::ObjectRef<game::ItemPurchase>(purchase)] {
            if (shop && p) shop->BuyItem(*p);
        });
    }

    // The too-few-coins message, over the offers until closed.
    SceneObject& dialogue =
        Element(scene, store::DIALOGUE, &panel, {0.5f, 1}, {0.5f, 1}, {0, -40}, {840, 130});
    AddImage(dialogue, "rounded", Color{0.98f, 0.86f, 0.84f, 1}).cornerRadius = 40;
    SceneObject& dialogueText =
        Element(scene, "StoreDialogueText", &dialogue, {0, 0.5f}, {0, 0.5f}, {40, 0}, {620, 90});
    AddText(dialogueText, "Not enough coins for that", 44, INK, platform::Text::Align::Left);
    IconButton(scene, store::DIALOGUE_CLOSE, &dialogue, {1, 0.5f}, {1, 0.5f}, {-20, 0}, 90, "close",
               Color::White(), INK)
        .AddListener([d = platform::ObjectRef<SceneObject>(dialogue)] {
            if (SceneObject* o = d.Get()) o->SetActive(false);
        });
    dialogue.SetActive(false);
    // Despite the field's name, it receives the whole strip and not the text alone, so activating
    // it brings up the message together with its close button.
    manager.dialogueText = dialogue;
    return panel;
}

// An empty handle is ignored. The counts and the balance are refreshed on each opening, since they
// may have changed while the panel was hidden.
void OpenStore(const platform::ObjectRef<SceneObject>& panel) {
    SceneObject* p = panel.Get();
    if (!p) return;
    p->SetActive(true);
    if (auto* shop = p->GetBehaviour<game::StoreManager>()) {
        shop->SetPowerUpsUI();
        shop->SetCoinsUI();
    }
}

}  // namespace scenes
