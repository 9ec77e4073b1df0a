// The skins screen: a back control, the balance, and one row per skin with its live preview.
#include "scenes/SkinsScene.h"

#include <memory>

#include "game/frontend/BackKeyManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/presentation/PopUpDialogueText.h"
#include "game/skins/ElementDataSkin.h"
#include "game/skins/SkinCamera.h"
#include "game/skins/SkinManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/ScrollList.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "scenes/FrontUi.h"

namespace scenes {

using platform::Color;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;
using namespace scenes::ui;

namespace {

// The width is also used for the scroll list, so rows fill it from edge to edge. The height leaves
// 25 above and below the preview picture, which is 230 high.
constexpr float ROW_W = 980, ROW_H = 280;

/// A row: the preview picture, the name, the description or price, and the buy button.
std::shared_ptr<platform::Template> RowTemplate() {
    // The template is handed to SkinManager, so building this scene makes no row by itself. The
    // texts and the price set below are just starting values, which is why the row component keeps
    // a reference to each of them.
    auto t = std::make_shared<platform::Template>();
    t->name = "SkinRow";
    t->build = [](SceneObject& o, const platform::Template&) {
        platform::Scene& scene = o.GetScene();
        // Gives the row a size but no position, as rows belong in the scroll list, which has the
        // spacing between them.
        auto& rect = o.AddBehaviour<platform::UiRect>();
        rect.size = {ROW_W, ROW_H};
        AddImage(o, "rounded", Color{1, 1, 1, 0.95f}).cornerRadius = 44;
        auto& row = o.AddBehaviour<game::ElementDataSkin>();
        SceneObject& picture =
            Element(scene, "SkinImage", &o, {0, 0.5f}, {0, 0.5f}, {30, 0}, {230, 230});
        auto& image = AddImage(picture, "rounded", Color::White());
        image.cornerRadius = 36;
        row.image = image;
        // The name covers 285 to 715 across the row. The picture ends at 260 and the price box
        // begins at 980 - 40 - 220 = 720, so a wider name would run into the price.
        SceneObject& name = Element(scene, "SkinName", &o, {0, 0}, {0, 0}, {285, 40}, {430, 80});
        row.nameCube = AddText(name, "", 50, INK, platform::Text::Align::Left);
        SceneObject& description =
            Element(scene, "SkinDescription", &o, {0, 0}, {0, 0}, {290, 125}, {420, 120});
        row.description = AddText(description, "", 38, MUTED, platform::Text::Align::Left);
        SceneObject& price = Element(scene, "SkinPrice", &o, {1, 0}, {1, 0}, {-40, 40}, {220, 70});
        AddImage(price, "rounded", Color{0.98f, 0.95f, 0.86f, 1}).cornerRadius = 35;
        SceneObject& coin =
            Element(scene, "SkinPriceIcon", &price, {0, 0.5f}, {0, 0.5f}, {12, 0}, {50, 50});
        AddImage(coin, "coin", GOLD);
        // Right aligned, so a longer price grows to the left, towards the coin at the other end of
        // the box.
        SceneObject& priceText =
            Element(scene, "SkinPriceText", &price, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {150, 60});
        row.coins = AddText(priceText, "0", 44, INK, platform::Text::Align::Right);
        row.buyButton = TextButton(scene, "SkinBuy", &o, {1, 1}, {-150, -75}, {220, 100}, "BUY",
                                   GREEN, Color::White(), 48);
    };
    return t;
}

/// A preview: a turning cube with every model, labels on its faces, stars for a purchase, and
/// a camera that films it.
std::shared_ptr<platform::Template> PreviewTemplate() {
    auto t = std::make_shared<platform::Template>();
    t->name = "SkinPreview";
    t->build = [](SceneObject& o, const platform::Template&) {
        platform::Scene& scene = o.GetScene();
        auto& preview = o.AddBehaviour<game::SkinCamera>();
        SceneObject& turntable = scene.CreateObject("Turntable", &o);
        // The resting turn of 30 degrees lets the camera see a side face along with the front.
        turntable.GetTransform().SetLocalRotation(Quat::AngleAxis(30, Vec3::Up()));
        preview.turntable = turntable;
        auto& animator = turntable.AddBehaviour<platform::Animator>();
        animator.clips["Start"] = {platform::AnimationClip::Kind::Spin, 0.8f};
        preview.animator = animator;
        // The order matters: position i here becomes "Model_i" and preview.skins[i]. The loop
        // below runs to a fixed 4, so the bound has to change together with this list.
        const platform::MeshKind models[] = {
            platform::MeshKind::RoundedCube, platform::MeshKind::ChamferCube,
            platform::MeshKind::PillowCube, platform::MeshKind::PanelCube};
        for (int i = 0; i < 4; ++i) {
            SceneObject& model = scene.CreateObject("Model_" + std::to_string(i), &turntable);
            auto& mesh = model.AddBehaviour<platform::MeshRenderer>();
            mesh.mesh = models[i];
            mesh.material.glossiness = 0.6f;
            mesh.castShadows = false;
            // The models stand in the same spot, so one at a time may be active; the first is
            // shown to begin with.
            model.SetActive(i == 0);
            preview.skins.emplace_back(model);
        }
        // Places the labels 0.01 beyond a half side of 0.5, so that text and cube surface do not
        // share a plane and flicker.
        const float out = 0.51f;
        // A label with no rotation reads from the -z side, where the camera stands, and each other
        // entry turns its label to face outwards. The right face, for example, is moved to x =
        // 0.51 and turned by -90 degrees about the up axis. The bottom has no label, since the
        // camera looks down from above.
        const struct {
            Vec3 offset;
            Quat rotation;
        } faces[] = {
            {{0, 0, -out}, Quat::Identity()},
            {{0, 0, out}, Quat::AngleAxis(180, Vec3::Up())},
            {{out, 0, 0}, Quat::AngleAxis(-90, Vec3::Up())},
            {{-out, 0, 0}, Quat::AngleAxis(90, Vec3::Up())},
            {{0, out, 0}, Quat::AngleAxis(90, Vec3::Right())},
        };
        for (const auto& f : faces) {
            SceneObject& face = scene.CreateObject("Face", &turntable);
            face.GetTransform().SetLocalPosition(f.offset);
            face.GetTransform().SetLocalRotation(f.rotation);
            auto& label = face.AddBehaviour<platform::TextLabel>();
            label.size = 0.8f;
            label.color = Color::White();
            // The labels are stored in the order of the table: front, back, right, left, top.
            preview.values.emplace_back(label);
        }
        // The stars hang from the preview root and not from the turntable, so they do not turn
        // with the cube. They stay inactive until something switches them on through
        // starParticles.
        SceneObject& stars = scene.CreateObject("StarParticles", &o);
        stars.GetTransform().SetLocalPosition({0, 0.4f, 0});
        auto& burst = stars.AddBehaviour<platform::ParticleEffect>();
        burst.kind = platform::EffectKind::Stars;
        burst.color = GOLD;
        burst.count = 14;
        burst.duration = 1.0f;
        stars.SetActive(false);
        preview.starParticles = stars;
        // Also a child of the root, so the cube turns in front of a camera that stands still.
        SceneObject& eye = scene.CreateObject("SkinCameraEye", &o);
        eye.GetTransform().SetLocalPosition({0, 1.25f, -2.3f});
        // From 1.25 up and 2.3 back, the line to the cube's centre drops by about 28.5 degrees, so
        // a pitch of 28 aims almost straight at it. Moving the eye means working out this angle
        // again.
        eye.GetTransform().SetLocalRotation(Quat::Euler(28, 0, 0));
        auto& camera = eye.AddBehaviour<platform::Camera>();
        camera.fieldOfView = 42;
        camera.nearClip = 0.1f;
        camera.farClip = 20;
        camera.depth = -1;
        camera.backgroundColor = {0.88f, 0.92f, 0.98f, 1};
        preview.cameraSkin = camera;
    };
    return t;
}

}  // namespace

// Builds from the outside in: the camera and colours, then the labels and the list, and after them
// the SkinManager that is given all of these. The back control and the message come later because
// their listeners need finished components to refer to.
void BuildSkinsScene(platform::Scene& scene) {
    platform::Camera& camera = FrontCamera(scene, {0, 0, -10}, {0.62f, 0.80f, 0.93f, 1});
    SceneObject& colorObject = scene.CreateObject("ColorFactory");
    auto& colors = colorObject.AddBehaviour<game::ColorFactory>();
    // The camera is assigned before the palette is loaded, and both are done before SkinManager
    // receives the factory.
    colors.mainCamera = camera;
    (void)colors.LoadPalette();

    SceneObject& top =
        Element(scene, "SkinsTitle", nullptr, {0.5f, 0}, {0.5f, 0}, {0, MARGIN + 40}, {600, 110});
    AddText(top, "SKINS", 96, Color::White(), platform::Text::Align::Center, true);
    SceneObject& balance =
        Element(scene, "SkinsBalance", nullptr, {1, 0}, {1, 0}, {-MARGIN, MARGIN + 40}, {300, 100});
    AddImage(balance, "rounded", BACKDROP).cornerRadius = 50;
    SceneObject& coin =
        Element(scene, "SkinsCoinIcon", &balance, {0, 0.5f}, {0, 0.5f}, {14, 0}, {70, 70});
    AddImage(coin, "coin", GOLD);
    SceneObject& coinLabel =
        Element(scene, skins::COIN_TEXT, &balance, {1, 0.5f}, {1, 0.5f}, {-26, 0}, {190, 80});

    // Begins 230 below the top of the 1920 high screen, under the title and balance, and ends
    // MARGIN above the lower edge.
    SceneObject& list = Element(scene, skins::LIST, nullptr, {0.5f, 0}, {0.5f, 0}, {0, 230},
                                {ROW_W, 1920 - 230 - MARGIN});
    auto& scroll = list.AddBehaviour<platform::ScrollList>();
    // With rows 280 high this puts a new row every 308.
    scroll.spacing = 28;

    SceneObject& managerObject = scene.CreateObject("SkinManager");
    auto& manager = managerObject.AddBehaviour<game::SkinManager>();
    // The text component is added to the label here, so the manager gets its reference at once;
    // until this point coinLabel is an empty element.
    manager.coins = AddText(coinLabel, "0", 50, Color::White(), platform::Text::Align::Right, true);
    manager.coinPop = CoinPop(balance);
    manager.contentScroll = list;
    // This and the preview below are templates and not objects, so the manager has to instantiate
    // them for its skins.
    manager.elementToScroll = RowTemplate();
    manager.skinCamera = PreviewTemplate();
    manager.ColorFactoryRef = colors;
    manager.audioSource = managerObject.AddBehaviour<platform::AudioSource>();
    manager.purchase = platform::ClipLibrary::Get("coins");
    // The back listener tests this reference on each tap and does nothing if the manager is gone.
    const platform::ObjectRef<game::SkinManager> sm(manager);
    IconButton(scene, skins::BACK_BUTTON, nullptr, {0, 0}, {0, 0}, {MARGIN, MARGIN + 35}, 110,
               "back", Color{1, 1, 1, 0.92f}, INK)
        .AddListener([sm] {
            if (sm) sm->LoadScene();
        });

    // "You dont have coins": a small card until closed.
    SceneObject& popup = Card(scene, skins::POPUP, {760, 360});
    popup.SetActive(true);
    SceneObject& popupText =
        Element(scene, skins::POPUP_TEXT, &popup, {0.5f, 0}, {0.5f, 0}, {0, 60}, {680, 110});
    auto& pop = popup.AddBehaviour<game::PopUpDialogueText>();
    pop.dialogue = AddText(popupText, "", 54, INK);
    // The background is the very object that carries the PopUpDialogueText component, not a
    // separate child.
    pop.background = popup;
    const platform::ObjectRef<game::PopUpDialogueText> popRef(pop);
    TextButton(scene, skins::POPUP_CLOSE, &popup, {0.5f, 1}, {0, -90}, {360, 110}, "OK", PRIMARY,
               Color::White())
        .AddListener([popRef] {
            if (popRef) popRef->Hide();
        });

    // The back key closes the message, else goes back to the start screen.
    auto& back = scene.CreateObject("BackKeyManager").AddBehaviour<game::BackKeyManager>();
    back.action = game::BackKeyManager::Action::LOAD_START;
    // The same card that the OK button closes is listed here for the back key. A further message
    // on this screen has to be added as well, or the back key would leave the screen while it is
    // open.
    back.panels.emplace_back(popup);
}

}  // namespace scenes
