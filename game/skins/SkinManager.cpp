// The skins screen's list, purchases and coin count-down.
#include "game/skins/SkinManager.h"

#include <algorithm>

#include "game/presentation/ColorFactory.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/presentation/PopUpDialogueText.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GameScenes.h"
#include "game/rules/Wallet.h"
#include "game/skins/CSVReader.h"
#include "game/skins/ElementDataSkin.h"
#include "game/skins/SkinCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {

// Shows the skin catalogue as a list of rows, each tied to a preview object filmed into a named
// texture, and sells skins for coins. Awake builds everything through LoadData, and the buy
// listeners set there call Buy with the row's catalogue index. A purchase is stored as a
// preference under the skin's `cube` text and taken from the wallet, after which the row and its
// preview are changed in place. Update only moves the coin label's count-down, and OnDestroy turns
// the preview cameras off.
constexpr const char* UNLOCKED = "Unlock!!!";

void SetShown(platform::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// A key that was never stored reads as 0, which means locked. The key is the `cube` text alone, so
// rows that share it are unlocked together.
bool IsUnlocked(const SkinCube& skin) {
    return platform::PlayerPrefs::GetInt(skin.cube, 0) != 0;
}

}  // namespace

void SkinManager::Awake() {
    // Stopped before LoadData writes the balance, so no earlier count-down goes on to change the
    // label.
    countDown.Stop();
    LoadData();
}

void SkinManager::LoadData() {
    if (platform::Text* t = coins.Get()) t->text = std::to_string(Wallet::Coins());
    skinCubesData = CSVReader::Instance().Read();
    renderTextures.clear();
    rows_.clear();
    previews_.clear();
    platform::SceneObject* content = contentScroll.Get();
    // Without the list's content or either template no rows are built, but the balance label and
    // `skinCubesData` are already set.
    if (!content || !elementToScroll || !skinCamera) return;
    // The buy listeners hold this reference instead of a bare `this`, so they can test whether the
    // screen is still there.
    const platform::ObjectRef<SkinManager> self(this);
    for (std::size_t k = 0; k < skinCubesData.size(); ++k) {
        const SkinCube& skin = skinCubesData[k];
        const std::string n = std::to_string(k);
        platform::SceneObject& rowObject = Instantiate(*elementToScroll, platform::Vec3::Zero(),
                                                       platform::Quat::Identity(), content);
        rowObject.SetName("SkinRow_" + n);
        rowObject.SetActive(true);
        auto* row = rowObject.GetBehaviour<ElementDataSkin>();
        // Added even when null, so that an index into `rows_` remains the catalogue index that Buy
        // receives.
        rows_.emplace_back(row);
        if (!row) continue;
        if (platform::Text* t = row->nameCube.Get()) t->text = skin.nameCube;
        if (platform::Text* t = row->description.Get()) t->text = skin.description;
        if (platform::Text* t = row->coins.Get()) t->text = std::to_string(skin.price);
        if (platform::Button* b = row->buyButton.Get()) b->Object().SetName("SkinBuy_" + n);

        platform::SceneObject& previewObject = Instantiate(
            *skinCamera, skinCameraPosition + platform::Vec3{100.0f * static_cast<float>(k), 0, 0},
            platform::Quat::Identity());
        previewObject.SetName("SkinPreview_" + n);
        auto* preview = previewObject.GetBehaviour<SkinCamera>();
        previews_.emplace_back(preview);
        // The link between preview and row: the camera draws into this name and the row's image
        // shows the same one.
        const std::string texture = "SkinPreview_" + n;
        if (preview) {
            if (ColorFactory* colors = ColorFactoryRef.Get())
                for (const auto& model : preview->skins)
                    if (platform::SceneObject* m = model.Get())
                        if (auto* mesh = m->GetBehaviour<platform::MeshRenderer>())
                            mesh->material.color = colors->GetColorByValue(skin.valueCube);
            for (const auto& label : preview->values)
                if (label) label->text = std::to_string(skin.valueCube);
            if (platform::Camera* cam = preview->cameraSkin.Get()) {
                cam->targetTexture = texture;
                cam->targetWidth = rt.width;
                cam->targetHeight = rt.height;
            }
            // Raising negatives to 0 keeps the cast from turning them into a huge index. Type -1
            // gives model 0, which is hidden and then shown again, so the plain cube stays.
            const auto model = static_cast<std::size_t>(std::max(0, skin.type));
            if (skin.type != 0 && model < preview->skins.size()) {
                // Hidden first, then the chosen model is shown. A type with no model in the list,
                // such as 5 in a list of three, reaches neither branch and leaves the models as
                // the template has them.
                SetShown(preview->skins[0].Get(), false);
                SetShown(preview->skins[model].Get(), true);
            } else if (skin.type == 0 && !preview->skins.empty()) {
                // The loaded material replaces the whole one, including the colour set above; if
                // none loads, the value's colour remains.
                if (platform::SceneObject* plain = preview->skins[0].Get())
                    if (auto* mesh = plain->GetBehaviour<platform::MeshRenderer>())
                        if (auto material = CSVReader::LoadMaterial(skin))
                            mesh->material = *material;
            }
        }
        if (platform::Image* image = row->image.Get()) image->texture = texture;
        renderTextures.push_back(texture);

        platform::Button* buy = row->buyButton.Get();
        // Three cases: an owned skin shows the unlocked text and no button; a locked one without a
        // description can be bought; a locked one with a description keeps that text and loses its
        // button.
        if (IsUnlocked(skin)) {
            if (platform::Text* t = row->description.Get()) t->text = UNLOCKED;
            if (buy) SetShown(&buy->Object(), false);
        } else if (skin.description.empty()) {
            if (buy)
                buy->AddListener([self, k] {
                    if (self) self->Buy(k);
                });
        } else if (buy) {
            SetShown(&buy->Object(), false);
        }
    }
}

// The same test by which LoadData decides whether to attach a buy listener; the two must stay in
// step. An index past the end gives false.
bool SkinManager::IsBuyable(std::size_t k) const {
    return k < skinCubesData.size() && !IsUnlocked(skinCubesData[k]) &&
           skinCubesData[k].description.empty();
}

void SkinManager::Buy(std::size_t k) {
    if (k >= skinCubesData.size()) return;
    const SkinCube& skin = skinCubesData[k];
    // Read once, before spending: the price check, the new balance and the start of the count-down
    // all use this figure.
    const std::int32_t balance = Wallet::Coins();
    // An exact balance is enough: 500 coins buy a skin at 500 and leave 0.
    if (balance < skin.price) {
        if (PopUpDialogueText* popUpDialogueText = PopUpDialogueText::instance.Get())
            popUpDialogueText->Show("You dont have coins");
        return;
    }
    // From here on IsUnlocked is true for this skin, so a later LoadData shows it as owned.
    platform::PlayerPrefs::SetInt(skin.cube, 1);
    Wallet::SetCoins(balance - skin.price);
    // The row is updated by hand, since the list is not rebuilt after a purchase.
    if (ElementDataSkin* row = k < rows_.size() ? rows_[k].Get() : nullptr) {
        if (platform::Text* t = row->description.Get()) t->text = UNLOCKED;
        if (platform::Button* b = row->buyButton.Get()) SetShown(&b->Object(), false);
    }
    if (SkinCamera* preview = k < previews_.size() ? previews_[k].Get() : nullptr)
        preview->BuySkin();
    // Takes the old balance and the amount spent, because the wallet already holds the reduced
    // sum.
    countDown.Start(static_cast<float>(balance), static_cast<float>(skin.price));
    if (GenericButtonTween* pop = coinPop.Get()) pop->Play();
    if (platform::AudioSource* source = audioSource.Get(); source && purchase)
        source->PlayOneShot(purchase);
}

void SkinManager::Update() {
    countDown.Step(platform::Time::DeltaTime(), coins.Get());
}

void SkinManager::OnDestroy() {
    // The cameras belong to separate preview objects, not to the rows, so they are reached through
    // `previews_`; each reference is tested before use.
    for (const auto& preview : previews_)
        if (SkinCamera* p = preview.Get())
            if (platform::Camera* cam = p->cameraSkin.Get()) cam->SetEnabled(false);
    renderTextures.clear();
}

void SkinManager::LoadScene() {
    platform::SceneManager::LoadScene(GameScenes::MAIN_SCENE_START);
}

}  // namespace game
