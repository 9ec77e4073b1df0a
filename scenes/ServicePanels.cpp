// The panels of the advertising flow, the rate prompt and the tuning panel, laid out on the
// 1080x1920 reference screen.
#include "scenes/ServicePanels.h"

#include <string>

#include "game/ads/AdNetworkManager.h"
#include "game/ads/AdvertinsingManager.h"
#include "game/play/GameplayManager.h"
#include "game/presentation/PanelSlideSound.h"
#include "game/rules/GameTags.h"
#include "game/services/GP_Manager.h"
#include "game/services/Rate.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/tuning/SettingBlock.h"
#include "game/tuning/SettingManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/services/AdOverlay.h"
#include "scenes/FieldParts.h"
#include "scenes/FrontUi.h"
#include "scenes/SceneList.h"

namespace scenes {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

/// Above the HUD and the game-over panel; the loading overlay above the windows.
constexpr int WINDOW_LAYER = 110;
// 130 leaves 129 free for the shade that BuildLoadingOverlay puts one layer under its card. Both
// then lie above the reward content at 111 and the cards at 120.
constexpr int LOADING_LAYER = 130;
// Shared by the rate panel and the tuning panel. It has to stay between the reward content at
// WINDOW_LAYER + 1 and the loading shade at LOADING_LAYER - 1.
constexpr int RATE_LAYER = 120;

constexpr Color INK{0.16f, 0.18f, 0.24f, 1};
constexpr Color PRIMARY{0.20f, 0.62f, 0.98f, 1};
constexpr Color SECONDARY{0.93f, 0.94f, 0.97f, 1};
constexpr Color GOLD{1.0f, 0.80f, 0.22f, 1};
/// Gold dark enough to read as text on the white card.
constexpr Color GOLD_INK{0.62f, 0.42f, 0.0f, 1};
constexpr Color GREEN{0.15f, 0.68f, 0.38f, 1};

// The anchor doubles as the pivot, so position is the offset from a point on the parent to the
// same point on the new element. With anchor {1, 0} and position {-20, 30}, the element's top
// right corner lies 20 left of and 30 below the parent's. Offsets from a bottom anchor are
// therefore negative. A null parent makes a root, which then needs its own layer if it must lie
// above others.
SceneObject& Ui(platform::Scene& scene, const std::string& name, SceneObject* parent, Vec2 anchor,
                Vec2 position, Vec2 size) {
    SceneObject& o = scene.CreateObject(name, parent);
    auto& rect = o.AddBehaviour<platform::UiRect>();
    rect.anchor = anchor;
    rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return o;
}

// Turns the shadow off; a caller that wants one sets it on the returned component, as the reward
// value does.
platform::Text& Label(SceneObject& o, std::string text, float size, Color color) {
    auto& t = o.AddBehaviour<platform::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.shadow = false;
    return t;
}

platform::Image& Picture(SceneObject& o, std::string sprite, Color color) {
    auto& i = o.AddBehaviour<platform::Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    return i;
}

// Makes a centred root, so the layer is set here and not inherited from a parent. The card comes
// back still active: each caller fills it, wires its buttons and then deactivates it.
SceneObject& PanelCard(platform::Scene& scene, const std::string& name, Vec2 size, int layer) {
    SceneObject& o = Ui(scene, name, nullptr, {0.5f, 0.5f}, {}, size);
    o.GetBehaviour<platform::UiRect>()->layer = layer;
    o.AddBehaviour<platform::Panel>();
    o.AddBehaviour<game::PanelSlideSound>();
    ui::PanelPop(o);
    return o;
}

/// A rounded button; its first child is its caption.
platform::Button& TextButton(platform::Scene& scene, const std::string& name, SceneObject& parent,
                             Vec2 anchor, Vec2 position, Vec2 size, const std::string& caption,
                             Color fill, Color ink) {
    SceneObject& o = Ui(scene, name, &parent, anchor, position, size);
    // A radius of half the height rounds the ends to half circles: a button 150 high gets 75.
    Picture(o, "rounded", fill).cornerRadius = size.y / 2;
    auto& button = o.AddBehaviour<platform::Button>();
    ui::PressSpring(button);
    // The caption covers the whole button and is named after it, for example "RateButtonLabel". It
    // has to be created before anything else is put on the button to remain the first child.
    SceneObject& label = Ui(scene, name + "Label", &o, {0.5f, 0.5f}, {}, size);
    Label(label, caption, 50, ink);
    return button;
}

// Wraps a handler so that the manager is looked up again at each click, and the click is dropped
// when the reference no longer yields one. The handler is copied into the listener and runs long
// after the builder has returned, so it must capture references by value and no locals by address.
template <class Fn>
void OnClick(platform::Button& b, const platform::ObjectRef<game::AdvertinsingManager>& flow,
             Fn fn) {
    b.AddListener([flow, fn] {
        if (game::AdvertinsingManager* f = flow.Get()) fn(*f);
    });
}

// Deactivates without destroying, so the same window can be shown again. A reference that yields
// nothing is ignored.
void Hide(const platform::ObjectRef<SceneObject>& o) {
    if (SceneObject* p = o.Get()) p->SetActive(false);
}

/// The content both reward windows show: the title, the created cube with its value, the
/// power-up on offer and its count.
void BuildRewardContent(platform::Scene& scene, game::AdvertinsingManager& flow) {
    // Raised by 120 from the centre, the group spans 460 to 1220 on the 1920 high screen. The
    // offer icon, 40 above the group's lower edge, ends at 1180, just above the accept button of
    // the ordinary window, which begins at 1190. Moving the group or resizing the card means
    // checking this gap again.
    SceneObject& group = Ui(scene, "RewardObject", nullptr, {0.5f, 0.5f}, {0, -120}, {880, 760});
    group.GetBehaviour<platform::UiRect>()->layer = WINDOW_LAYER + 1;
    // It lies over the window's card, not in it, so it pops with the card on its own.
    ui::PanelPop(group);
    // As a separate root the group is not hidden along with a window, so the window buttons hide
    // it through this field.
    flow.rewardObject = group;
    SceneObject& title = Ui(scene, "TitleText", &group, {0.5f, 0}, {0, 20}, {800, 100});
    flow.titleText = Label(title, "", 76, INK);
    SceneObject& count = Ui(scene, "CounterText", &group, {1, 0}, {-20, 30}, {140, 80});
    flow.counterText = Label(count, "", 50, PRIMARY);
    // Glow, cube image and value share one centre, so they must be moved together. The glow is 420
    // wide and the cube 300, which leaves a rim of 60 on each side.
    SceneObject& glow = Ui(scene, "ParticlesReward", &group, {0.5f, 0.5f}, {0, -10}, {420, 420});
    Picture(glow, "circle", Color{1.0f, 0.86f, 0.35f, 0.45f});
    auto& sparkle = glow.AddBehaviour<platform::ParticleEffect>();
    sparkle.kind = platform::EffectKind::Stars;
    sparkle.color = GOLD;
    flow.particlesReward = glow;
    SceneObject& cube = Ui(scene, "RewardImage", &group, {0.5f, 0.5f}, {0, -10}, {300, 300});
    flow.rewardImage = Picture(cube, "rounded", Color::White());
    flow.rewardImage->cornerRadius = 60;
    // This object is just a holder: flow.valueText receives it, while the Text component sits on
    // its child "ValueTextLabel".
    SceneObject& values = Ui(scene, "ValueText", &group, {0.5f, 0.5f}, {0, -10}, {300, 300});
    SceneObject& value = Ui(scene, "ValueTextLabel", &values, {0.5f, 0.5f}, {}, {300, 140});
    // The shadow gives the white value an edge against the cube image, which starts out white as
    // well.
    Label(value, "", 96, Color::White()).shadow = true;
    flow.valueText = values;
    SceneObject& offer = Ui(scene, "RewardImageCube", &group, {0.5f, 1}, {-60, -40}, {150, 150});
    flow.rewardImageCube = Picture(offer, "bomb", Color::White());
    SceneObject& offerCount =
        Ui(scene, "CounterRewardText", &group, {0.5f, 1}, {90, -70}, {160, 90});
    flow.counterRewardText = Label(offerCount, "", 64, INK);
    group.SetActive(false);
}

void BuildRewardWindows(platform::Scene& scene, game::AdvertinsingManager& flow) {
    // One reference is copied into all four listeners below, so none of them holds the manager by
    // address.
    const platform::ObjectRef<game::AdvertinsingManager> ref(flow);

    // The buttons stack up from the lower edge of the 1180 high card: decline covers 1010 to 1120
    // and accept 820 to 970, which leaves 40 between them.
    SceneObject& window = PanelCard(scene, panels::REWARD_WINDOW, {880, 1180}, WINDOW_LAYER);
    flow.rewardUI = window;
    auto& accept = TextButton(scene, panels::REWARD_ACCEPT, window, {0.5f, 1}, {0, -210},
                              {680, 150}, "", GREEN, Color::White());
    // The caption is the first child, left empty by the layout; the second says what it does.
    SceneObject& watch =
        Ui(scene, "RewardAcceptWatch", &accept.Object(), {0.5f, 0.5f}, {}, {680, 150});
    Label(watch, "WATCH AD", 54, Color::White());
    flow.buttonReward = accept.Object();
    auto& decline = TextButton(scene, panels::REWARD_DECLINE, window, {0.5f, 1}, {0, -60},
                               {480, 110}, "NO, THANKS", SECONDARY, INK);
    const platform::ObjectRef<SceneObject> windowRef(window);
    // Card and content are separate roots, so both have to be hidden, and that happens before the
    // video is asked for. The content is read from the manager at click time because it is built
    // after this window.
    OnClick(accept, ref, [windowRef](game::AdvertinsingManager& f) {
        Hide(windowRef);
        Hide(f.rewardObject);
        f.ShowRewardVideo();
    });
    // Declining hides the same two roots but continues with the interstitial call instead of the
    // reward video.
    OnClick(decline, ref, [windowRef](game::AdvertinsingManager& f) {
        Hide(windowRef);
        Hide(f.rewardObject);
        f.ShowInterstitialAdCloseReward();
    });
    window.SetActive(false);

    // Has the same size, place and layer as the ordinary reward window and uses the same single
    // rewardObject, so the two are alternatives and not meant to be open together.
    SceneObject& cheese = PanelCard(scene, panels::REWARD_WINDOW_CHEESE, {880, 1180}, WINDOW_LAYER);
    flow.rewardUICheese = cheese;
    // The line stands 300 above the card's lower edge. The button below it reaches up to 120 + 150
    // = 270, so 30 remain between them.
    SceneObject& unlocked =
        Ui(scene, "CheeseUnlockedText", &cheese, {0.5f, 1}, {0, -300}, {800, 80});
    Label(unlocked, "Cheese skin unlocked!", 52, GOLD_INK);
    auto& cont = TextButton(scene, panels::CHEESE_ACCEPT, cheese, {0.5f, 1}, {0, -120}, {680, 150},
                            "", PRIMARY, Color::White());
    SceneObject& watchCheese =
        Ui(scene, "RewardCheeseWatch", &cont.Object(), {0.5f, 0.5f}, {}, {680, 150});
    Label(watchCheese, "WATCH AD", 54, Color::White());
    flow.buttonRewardCheese = cont.Object();
    // Built by hand, since TextButton would give a rounded bar with a caption of size 50. The
    // Button is added after the circle and the cross are in place.
    SceneObject& closeObject =
        Ui(scene, panels::CHEESE_DECLINE, &cheese, {1, 0}, {-30, 30}, {110, 110});
    Picture(closeObject, "circle", SECONDARY);
    SceneObject& cross =
        Ui(scene, "RewardCheeseCloseLabel", &closeObject, {0.5f, 0.5f}, {}, {110, 110});
    Label(cross, "X", 56, INK);
    auto& close = closeObject.AddBehaviour<platform::Button>();
    ui::PressSpring(close);
    const platform::ObjectRef<SceneObject> cheeseRef(cheese);
    OnClick(cont, ref, [cheeseRef](game::AdvertinsingManager& f) {
        Hide(cheeseRef);
        Hide(f.rewardObject);
        f.ShowRewardVideo();
    });
    OnClick(close, ref, [cheeseRef](game::AdvertinsingManager& f) {
        Hide(cheeseRef);
        Hide(f.rewardObject);
        f.ShowInterstitialAdCloseReward();
    });
    cheese.SetActive(false);
}

// Makes two separate roots, the card and a full-screen shade one layer below it. Both start hidden
// and are handed to the manager, which has to show and hide each one, as neither is a child of the
// other.
void BuildLoadingOverlay(platform::Scene& scene, game::AdvertinsingManager& flow) {
    SceneObject& load = Ui(scene, panels::LOAD_WINDOW, nullptr, {0.5f, 0.5f}, {}, {700, 360});
    load.GetBehaviour<platform::UiRect>()->layer = LOADING_LAYER;
    auto& card = load.AddBehaviour<platform::Panel>();
    card.dimAmount = 0.7f;
    ui::PanelPop(load);
    SceneObject& text = Ui(scene, "LoadingText", &load, {0.5f, 0}, {0, 50}, {640, 90});
    Label(text, "Loading...", 64, INK);
    // A faint track under the filling ring, so the ring reads as progress from the start.
    SceneObject& track = Ui(scene, "LoadTrack", &load, {0.5f, 1}, {0, -70}, {150, 150});
    // This is the blue of PRIMARY at 18 percent opacity. Anchor, offset and size repeat those of
    // "LoadBar", so the ring covers the track exactly; change them in both places.
    Picture(track, "circle", Color{0.20f, 0.62f, 0.98f, 0.18f});
    SceneObject& bar = Ui(scene, "LoadBar", &load, {0.5f, 1}, {0, -70}, {150, 150});
    auto& fill = Picture(bar, "circle", PRIMARY);
    // With radial fill the circle is drawn as a sector whose share is fillAmount. It starts at 0,
    // so just the track is visible until the manager raises the amount through loadBar.
    fill.radialFill = true;
    fill.fillAmount = 0;
    flow.loadBar = fill;
    SceneObject& percent = Ui(scene, "LoadText", &bar, {0.5f, 0.5f}, {}, {150, 150});
    flow.loadText = Label(percent, "", 34, INK);
    load.SetActive(false);
    flow.loadWindow = load;

    // The second overlay keeps the 3D scene from drawing through while the first one shows.
    SceneObject& camera = Ui(scene, "LoadingCameraWindow", nullptr, {0, 0}, {}, {1080, 1920});
    camera.GetBehaviour<platform::UiRect>()->layer = LOADING_LAYER - 1;
    auto& shade = Picture(camera, "square", Color{0.05f, 0.07f, 0.12f, 0.35f});
    // The sprite is square while the rectangle is 1080x1920; keeping the aspect would leave parts
    // of the screen uncovered.
    shade.preserveAspect = false;
    // Makes the shade itself a touch target, so taps beside the card land on it and not on
    // controls in lower layers.
    shade.raycastTarget = true;
    camera.SetActive(false);
    flow.loadingCameraWindow = camera;
}

// The Rate component sits on the panel object itself, and the buttons reach it through a
// reference. The finished panel goes to the gameplay manager, not to the advertising manager like
// the other windows.
void BuildRatePanel(platform::Scene& scene, game::GameplayManager& gameplay) {
    SceneObject& panel = PanelCard(scene, panels::RATE_PANEL, {900, 800}, RATE_LAYER);
    auto& rate = panel.AddBehaviour<game::Rate>();
    const platform::ObjectRef<game::Rate> rateRef(rate);
    SceneObject& title = Ui(scene, "RateTitle", &panel, {0.5f, 0}, {0, 70}, {820, 100});
    Label(title, "Enjoying Mergelane?", 70, INK);
    SceneObject& ask = Ui(scene, "RateAsk", &panel, {0.5f, 0}, {0, 180}, {820, 70});
    Label(ask, "Tap the stars to rate it", 44, INK);
    // Star numbers start at 1, both in the object name and in the call to RateStar, whereas
    // rateStars counts from 0: star 4 is rateStars[3]. The offset (i - 3) * 150 centres the row,
    // giving -300, -150, 0, 150 and 300, with gaps of 20 between stars 130 wide.
    for (int i = 1; i <= 5; ++i) {
        SceneObject& star = Ui(scene, panels::RATE_STAR + std::to_string(i), &panel, {0.5f, 0},
                               {static_cast<float>((i - 3) * 150), 280}, {130, 130});
        rate.rateStars.emplace_back(Picture(star, "star", Color::White()));
        auto& starButton = star.AddBehaviour<platform::Button>();
        ui::PressSpring(starButton);
        // The number is captured by value, because the loop variable is gone by the time a star is
        // tapped.
        starButton.AddListener([rateRef, i] {
            if (game::Rate* r = rateRef.Get()) r->RateStar(i);
        });
    }
    // Fits a narrow gap: the stars end at 280 + 130 = 410, this line covers 424 to 484, and the
    // RATE button begins at 800 - 170 - 140 = 490.
    SceneObject& thanks = Ui(scene, panels::RATE_THANKS, &panel, {0.5f, 0}, {0, 424}, {820, 60});
    Label(thanks, "Thank you for your rating!", 50, GREEN);
    thanks.SetActive(false);
    rate.rateThanks = thanks;
    TextButton(scene, panels::RATE_BUTTON, panel, {0.5f, 1}, {0, -170}, {560, 140}, "RATE", PRIMARY,
               Color::White())
        .AddListener([rateRef] {
            if (game::Rate* r = rateRef.Get()) r->ButtonRate();
        });
    const platform::ObjectRef<SceneObject> panelRef(panel);
    // NotRate is called before the panel is hidden, so Rate still runs on an active object. The
    // RATE listener above does no hiding of its own.
    TextButton(scene, panels::NOT_RATE_BUTTON, panel, {0.5f, 1}, {0, -40}, {400, 110}, "NOT NOW",
               SECONDARY, INK)
        .AddListener([rateRef, panelRef] {
            if (game::Rate* r = rateRef.Get()) r->NotRate();
            Hide(panelRef);
        });
    panel.SetActive(false);
    gameplay.ratePanel = panel;
}

// The manager, the opening button and the panel are built in every run. The developer setting does
// not change what is created; it is passed to the manager along with the button it concerns.
void BuildTuningPanel(platform::Scene& scene, const FieldParts& parts, game::CubeSpawnController&) {
    SceneObject& managerObject = scene.CreateObject("SettingManager");
    auto& manager = managerObject.AddBehaviour<game::SettingManager>();
    // Settings() falls back to defaults when the engine was given none, so developer is then
    // false.
    manager.developer = Settings().developer;
    manager.mainCamera = parts.mainCamera;

    SceneObject& open = Ui(scene, panels::DEVELOP_BUTTON, nullptr, {0, 0}, {40, 320}, {120, 120});
    Picture(open, "circle", Color{1, 1, 1, 0.9f});
    SceneObject& openLabel = Ui(scene, "DevelopButtonLabel", &open, {0.5f, 0.5f}, {}, {120, 120});
    Label(openLabel, "DEV", 38, INK);
    auto& openButton = open.AddBehaviour<platform::Button>();
    ui::PressSpring(openButton);
    manager.developBtn = open;

    SceneObject& panel = PanelCard(scene, panels::SETTING_PANEL, {960, 1500}, RATE_LAYER);
    SceneObject& title = Ui(scene, "SettingTitle", &panel, {0.5f, 0}, {0, 40}, {900, 90});
    Label(title, "Tuning", 64, INK);
    // One row of the table ties an object name prefix and a caption to the SettingManager member
    // that receives the row's block. A new setting needs a table entry and a member of that type.
    struct Row {
        const char* name;
        const char* caption;
        platform::ObjectRef<game::SettingBlock> game::SettingManager::*field;
    };
    const Row rows[] = {
        {"CameraY", "Camera height", &game::SettingManager::cameraY},
        {"CameraZ", "Camera depth", &game::SettingManager::cameraZ},
        {"CameraRot", "Camera tilt", &game::SettingManager::cameraRot},
        {"CubeForce", "Throw speed", &game::SettingManager::cubeForce},
        {"CubeGravity", "Cube mass", &game::SettingManager::cubeGravity},
        {"CubeUpForce", "Merge lift", &game::SettingManager::cubeUpForce},
        {"CubePush", "Merge push", &game::SettingManager::cubePush},
        {"CubeTimePush", "Push delay", &game::SettingManager::cubeTimePush},
    };
    // Rows are 140 high and start every 150, so the eighth begins at 160 + 7 * 150 = 1210. Its
    // buttons, 110 high and centred, end at 1335, and CLOSE begins at 1340. A ninth row needs a
    // taller panel or a smaller step.
    float y = 160;
    for (const Row& r : rows) {
        SceneObject& row = Ui(scene, r.name, &panel, {0.5f, 0}, {0, y}, {900, 140});
        auto& block = row.AddBehaviour<game::SettingBlock>();
        SceneObject& caption =
            Ui(scene, std::string(r.name) + "Caption", &row, {0, 0.5f}, {20, 0}, {380, 100});
        auto& captionText = Label(caption, r.caption, 42, INK);
        captionText.align = platform::Text::Align::Left;
        // The three controls are measured from the row's right edge. In a row 900 wide, "<" covers
        // 420 to 540, the value 550 to 750 and ">" 760 to 880, while the caption ends at 400.
        block.btnLeft = TextButton(scene, std::string(r.name) + "Left", row, {1, 0.5f}, {-360, 0},
                                   {120, 110}, "<", SECONDARY, INK);
        SceneObject& value =
            Ui(scene, std::string(r.name) + "Value", &row, {1, 0.5f}, {-150, 0}, {200, 100});
        block.valueTex = Label(value, "", 46, INK);
        block.btnRight = TextButton(scene, std::string(r.name) + "Right", row, {1, 0.5f}, {-20, 0},
                                    {120, 110}, ">", SECONDARY, INK);
        // The member pointer picks the field named in the table, so the row "CubeForce" fills
        // manager.cubeForce. A wrong pointer would compile and tie the caption to another setting.
        manager.*(r.field) = block;
        y += 150;
    }
    const platform::ObjectRef<SceneObject> panelRef(panel);
    TextButton(scene, panels::SETTING_CLOSE, panel, {0.5f, 1}, {0, -40}, {420, 120}, "CLOSE",
               PRIMARY, Color::White())
        .AddListener([panelRef] { Hide(panelRef); });
    // Wired last because the panel must exist before a reference to it can be captured. Tapping
    // again while the panel is open changes nothing.
    openButton.AddListener([panelRef] {
        if (SceneObject* p = panelRef.Get()) p->SetActive(true);
    });
    panel.SetActive(false);
}

}  // namespace

// Returns a recipe: no object is made until the template is instantiated, and each call gives a
// new Template.
std::shared_ptr<platform::Template> AdvertisingObjectTemplate() {
    auto t = std::make_shared<platform::Template>();
    t->name = "AdNetworkManager";
    t->build = [](SceneObject& o, const platform::Template&) {
        o.SetTag(game::GameTags::ADMOB);
        // Keeps the adapter over scene changes, which is why BuildSurvivingServices looks for an
        // existing one first.
        o.SetSurvivesSceneChange(true);
        o.AddBehaviour<game::AdNetworkManager>();
        // Without its overlay a full-screen advertisement would have no close control. The
        // overlay is a root of its own, so it wakes here as the adapter does.
        platform::AdOverlay& overlay = platform::AdOverlay::Build(o.GetScene());
        o.GetScene().Wake(overlay.Object());
    };
    return t;
}

// Each service has its own check, so a missing one is made even when the other already exists.
// Without the checks, each scene that calls this would add another copy beside the survivor.
void BuildSurvivingServices(platform::Scene& scene) {
    if (!game::AdNetworkManager::instance)
        scene.Instantiate(*AdvertisingObjectTemplate(), platform::Vec3::Zero(),
                          platform::Quat::Identity());
    if (!game::GP_Manager::instance)
        scene.CreateObject("GP_Manager").AddBehaviour<game::GP_Manager>();
}

void BuildServicePanels(platform::Scene& scene, const FieldParts& parts,
                        game::GameplayManager& gameplay, game::CubeSpawnController& spawn) {
    // The manager has to exist first, since the builders below write their objects into its
    // fields.
    SceneObject& flowObject = scene.CreateObject("AdvertinsingManager");
    auto& flow = flowObject.AddBehaviour<game::AdvertinsingManager>();
    flow.rewardSprites = {"bomb", "heart", "tornado", "rounded"};
    // The windows may come before the content, because their listeners read rewardObject when
    // clicked and not while being built.
    BuildRewardWindows(scene, flow);
    BuildRewardContent(scene, flow);
    BuildLoadingOverlay(scene, flow);
    BuildRatePanel(scene, gameplay);
    BuildTuningPanel(scene, parts, spawn);
}

}  // namespace scenes
