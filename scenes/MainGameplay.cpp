// The gameplay side of "Main": managers, the HUD (score, best, timer, coins, power-ups) and the
// game-over panel, laid out on the 1080x1920 reference screen.
#include "scenes/MainGameplay.h"

#include <memory>
#include <string>

#include "game/ads/AdvertinsingManager.h"
#include "game/ads/BannerClearance.h"
#include "game/board/GameoverLine.h"
#include "game/board/Pool_Manager.h"
#include "game/frontend/BackKeyManager.h"
#include "game/persistence/StorageManager.h"
#include "game/play/CoinManager.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TimeManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/FloatingScoreText.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/presentation/PanelSlideSound.h"
#include "game/presentation/PowerUpStockLook.h"
#include "game/presentation/SoundManager.h"
#include "game/services/ArchivmentManager.h"
#include "game/services/NotificationManager.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/spawn/PatternManager.h"
#include "game/tournament/TournamentElement.h"
#include "game/tournament/TournamentManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "scenes/CubeTemplate.h"
#include "scenes/FieldParts.h"
#include "scenes/FrontUi.h"
#include "scenes/ServicePanels.h"
#include "scenes/StartingPatterns.h"
#include "scenes/StorePanel.h"
#include "scenes/TournamentPanel.h"

namespace scenes {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using ui::GOLD;
using ui::INK;
using ui::MARGIN;
using ui::PRIMARY;
using ui::SECONDARY;

/// Behind HUD texts, so white reads on a pale sky as well as on a night one.
constexpr Color BACKDROP{0.05f, 0.08f, 0.16f, 0.28f};

SceneObject& Ui(platform::Scene& scene, const std::string& name, SceneObject* parent, Vec2 anchor,
                Vec2 pivot, Vec2 position, Vec2 size) {
    return ui::Element(scene, name, parent, anchor, pivot, position, size);
}

/// A HUD text over the 3D scene: with a shadow, so it reads on any sky.
platform::Text& HudText(SceneObject& o, std::string text, float fontSize, Color color,
                        platform::Text::Align align = platform::Text::Align::Center) {
    return ui::AddText(o, std::move(text), fontSize, color, align, true);
}

/// A pill button of the game-over panel, `top` reference pixels below the panel's top.
platform::Button& PanelButton(platform::Scene& scene, const std::string& name, SceneObject& parent,
                              float x, float top, Vec2 size, const std::string& caption, Color fill,
                              Color ink) {
    return ui::TextButton(scene, name, &parent, {0.5f, 0}, {x, top + size.y / 2}, size, caption,
                          fill, ink);
}

/// A round power-up button with its cool-down overlay and count badge.
struct PowerUpControls {
    platform::Button* button;
    platform::Image* coolDown;
    platform::Text* count;
    game::PowerUpStockLook* look;
};

PowerUpControls PowerUpButton(platform::Scene& scene, const std::string& name,
                              const std::string& sprite, float x) {
    constexpr float SIZE = 190;
    SceneObject& o =
        Ui(scene, name, nullptr, {0.5f, 1}, {0.5f, 1}, {x, -MARGIN - 40}, {SIZE, SIZE});
    ui::AddImage(o, "circle", Color{1, 1, 1, 0.92f});
    auto& button = o.AddBehaviour<platform::Button>();
    ui::PressSpring(button);
    SceneObject& icon = Ui(scene, name + "Icon", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 120});
    auto& look = o.AddBehaviour<game::PowerUpStockLook>();
    look.icon = ui::AddImage(icon, sprite, Color::White());
    SceneObject& overlay =
        Ui(scene, name + "ColdDown", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {SIZE, SIZE});
    auto& fill = ui::AddImage(overlay, "circle", Color{0.05f, 0.07f, 0.12f, 0.55f});
    fill.radialFill = true;
    SceneObject& badge = Ui(scene, name + "Count", &o, {1, 0}, {0.5f, 0.5f}, {-24, 24}, {76, 76});
    look.badge = ui::AddImage(badge, "circle", Color{0.93f, 0.27f, 0.30f, 1});
    SceneObject& badgeText =
        Ui(scene, name + "CountText", &badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {76, 76});
    auto& count = ui::AddText(badgeText, "0", 40, Color::White());
    return {&button, &fill, &count, &look};
}

/// The floating "<N>+" of a merge: rises, fades and removes itself. Gold and turned to the
/// camera, starting above the cube, so it never reads as another face number.
std::shared_ptr<platform::Template> PointsTextTemplate() {
    auto t = std::make_shared<platform::Template>();
    t->name = "PointsText";
    t->build = [](SceneObject& o, const platform::Template&) {
        SceneObject& text = o.GetScene().CreateObject("PointsLabel", &o);
        text.GetTransform().SetLocalPosition({0, 1.5f, 0});
        auto& label = text.AddBehaviour<platform::TextLabel>();
        label.size = 1.1f;
        label.color = GOLD;
        label.faceCamera = true;
        o.AddBehaviour<game::FloatingScoreText>();
    };
    return t;
}

/// A burst of particles that shows once when made; the controller destroys it after its lifetime.
/// `withAudio` gives it the source the broken-heavy-cube crash plays through.
std::shared_ptr<platform::Template> EffectTemplate(const char* name, platform::EffectKind kind,
                                                   Color color, int count, float duration,
                                                   bool withAudio = false) {
    auto t = std::make_shared<platform::Template>();
    t->name = name;
    t->build = [=](SceneObject& o, const platform::Template&) {
        auto& burst = o.AddBehaviour<platform::ParticleEffect>();
        burst.kind = kind;
        burst.color = color;
        burst.count = count;
        burst.duration = duration;
        if (withAudio) o.AddBehaviour<platform::AudioSource>();
    };
    return t;
}

/// The height a chain payment's coins are tossed up to, above the merges they come out of.
constexpr float COIN_TOSS_HEIGHT = 5;

/// A coin of a chain payment; `pile` makes the heavier stack that falls with the single coins.
std::shared_ptr<platform::Template> CoinTemplate(bool pile) {
    auto t = std::make_shared<platform::Template>();
    t->name = pile ? "PileCoin" : "Coin";
    t->body.mass = pile ? 0.6f : 0.2f;
    t->build = [pile](SceneObject& o, const platform::Template& self) {
        o.GetTransform().SetLocalScale(pile ? platform::Vec3{0.9f, 0.5f, 0.9f}
                                            : platform::Vec3{0.6f, 0.12f, 0.6f});
        auto& mesh = o.AddBehaviour<platform::MeshRenderer>();
        mesh.mesh = platform::MeshKind::Coin;
        mesh.material.color = GOLD;
        mesh.material.glossiness = 0.8f;
        o.AddBehaviour<platform::BoxCollider>();
        o.AddBehaviour<platform::RigidBody>(self.body);
        auto& coin = o.AddBehaviour<game::CoinManager>();
        // Tossed up out of the merge, a whole step aside, before it falls to the floor.
        auto& toss = o.AddBehaviour<game::GenericButtonTween>();
        toss.tweenType = game::TweenType::MoveUpCoin;
        toss.easeType = platform::Ease::OutQuad;
        toss.to = COIN_TOSS_HEIGHT;
        toss.duration = 0.35f;
        toss.loopCount = 1;
        platform::ObjectRef<SceneObject> me(o);
        // The coin is only a picture of the gain; it goes once its flight is over. Both flight
        // tweens (and a second flight after a bounce) report their end: it goes at the first.
        auto gone = std::make_shared<bool>(false);
        coin.PostTweenEvent = [me, gone] {
            if (*gone) return;
            *gone = true;
            if (SceneObject* c = me.Get()) c->GetScene().Destroy(*c);
        };
    };
    return t;
}

/// The scene's managers, in the order they are made (which is also their update order within a
/// phase).
struct Managers {
    game::GameplayManager& gameplay;
    game::CubeSpawnController& spawn;
    game::ScoreManager& score;
    game::TimeManager& time;
    game::SoundManager& sound;
    game::ColorFactory& colors;
};

Managers BuildManagers(platform::Scene& scene, const FieldParts& parts) {
    // Managers. Creation order is also their update order within a phase.
    SceneObject& storageObject = scene.CreateObject("StorageManager");
    storageObject.AddBehaviour<game::StorageManager>();
    SceneObject& gameplayObject = scene.CreateObject("GameplayManager");
    auto& gameplay = gameplayObject.AddBehaviour<game::GameplayManager>();
    SceneObject& spawnObject = scene.CreateObject("CubeSpawnController");
    auto& spawn = spawnObject.AddBehaviour<game::CubeSpawnController>();
    SceneObject& scoreObject = scene.CreateObject("ScoreManager");
    auto& score = scoreObject.AddBehaviour<game::ScoreManager>();
    SceneObject& timeObject = scene.CreateObject("TimeManager");
    auto& time = timeObject.AddBehaviour<game::TimeManager>();
    SceneObject& soundObject = scene.CreateObject("SoundManager");
    auto& sound = soundObject.AddBehaviour<game::SoundManager>();
    sound.uiAudioSource = soundObject.AddBehaviour<platform::AudioSource>();
    sound.UseLibraryClips();
    SceneObject& colorObject = scene.CreateObject("ColorFactory");
    auto& colors = colorObject.AddBehaviour<game::ColorFactory>();
    colors.mainCamera = parts.mainCamera;
    BuildStartingPatterns(
        scene, scene.CreateObject("PatternManager").AddBehaviour<game::PatternManager>());
    scene.CreateObject("ArchivmentManager")
        .AddBehaviour<game::ArchivmentManager>()
        .SoundManagerRef = sound;
    scene.CreateObject("NotificationManager").AddBehaviour<game::NotificationManager>();
    return {gameplay, spawn, score, time, sound, colors};
}

/// Where coins fly: a world point just below the coin counter, seen through the camera.
void BuildCoinTarget(platform::Scene& scene, const FieldParts& parts) {
    SceneObject& store = scene.CreateObject("PositionStore");
    if (platform::Camera* camera = parts.mainCamera.Get()) {
        const float s =
            platform::UiRect::ReferenceScale(camera->PixelWidth(), camera->PixelHeight());
        const platform::Vec3 screen{camera->PixelWidth() - (MARGIN + 90) * s, (MARGIN + 80) * s, 8};
        store.GetTransform().SetPosition(camera->ScreenToWorldPoint(screen));
    }
}

/// Top centre: the score, large, and the mode's best line under it.
void BuildScoreLines(platform::Scene& scene, game::ScoreManager& score) {
    SceneObject& scoreLabel =
        Ui(scene, "ScoreText", nullptr, {0.5f, 0}, {0.5f, 0}, {0, MARGIN + 60}, {400, 160});
    // On the pale morning, day and evening skies white alone is weak: the score sits on the same
    // dark veil as the other HUD texts, and shrinks to fit it rather than run into the coins.
    ui::AddImage(scoreLabel, "rounded", BACKDROP).cornerRadius = 60;
    score.scoreText = HudText(scoreLabel, "0", 140, Color::White());
    SceneObject& bestLine =
        Ui(scene, "BestLine", nullptr, {0.5f, 0}, {0.5f, 0}, {0, MARGIN + 244}, {480, 68});
    ui::AddImage(bestLine, "rounded", BACKDROP).cornerRadius = 34;
    SceneObject& bestLabel =
        Ui(scene, "BestText", &bestLine, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {460, 68});
    score.higScoreText = HudText(bestLabel, "Best: 0", 44, Color::White());
    SceneObject& waveGroup =
        Ui(scene, "WaveObject", nullptr, {0.5f, 0}, {0.5f, 0}, {0, MARGIN + 316}, {300, 60});
    ui::AddImage(waveGroup, "rounded", BACKDROP).cornerRadius = 30;
    score.waveObject = waveGroup;
    SceneObject& waveLabel =
        Ui(scene, "WaveText", &waveGroup, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 60});
    score.waveText = HudText(waveLabel, "Wave: 0", 42, Color::White());
}

/// Top left: home during play, and the elapsed time under it; under them the tournament icon
/// while its window is open, and its count-down.
game::TournamentManager& BuildHomeAndTimer(platform::Scene& scene, game::GameplayManager& gameplay,
                                           game::TimeManager& time) {
    const platform::ObjectRef<game::GameplayManager> gm(gameplay);
    SceneObject& hudHome =
        Ui(scene, hud::HUD_HOME_BUTTON, nullptr, {0, 0}, {0, 0}, {MARGIN, MARGIN + 30}, {120, 120});
    ui::AddImage(hudHome, "circle", Color{1, 1, 1, 0.9f});
    SceneObject& hudHomeIcon =
        Ui(scene, "HudHomeIcon", &hudHome, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {72, 72});
    ui::AddImage(hudHomeIcon, "home", INK);
    auto& hudHomeButton = hudHome.AddBehaviour<platform::Button>();
    ui::PressSpring(hudHomeButton);
    hudHomeButton.AddListener([gm] {
        if (gm) gm->OnClickHome();
    });
    SceneObject& timerLine =
        Ui(scene, "TimerLine", nullptr, {0, 0}, {0, 0}, {MARGIN, MARGIN + 168}, {230, 64});
    ui::AddImage(timerLine, "rounded", BACKDROP).cornerRadius = 32;
    SceneObject& timerLabel =
        Ui(scene, "TimerText", &timerLine, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {230, 64});
    time.timerText = HudText(timerLabel, "00:00:00", 40, Color::White());
    return BuildTournament(scene, {0, 0}, {0, 0}, {MARGIN, MARGIN + 250});
}

/// Top right: the coin counter with its icon, and the gain shown for 2 s after a payment.
void BuildCoinCounter(platform::Scene& scene, game::ScoreManager& score) {
    SceneObject& coins =
        Ui(scene, "CoinCounter", nullptr, {1, 0}, {1, 0}, {-MARGIN, MARGIN + 30}, {300, 110});
    ui::AddImage(coins, "rounded", BACKDROP).cornerRadius = 55;
    SceneObject& coinIcon = Ui(scene, "CoinIcon", &coins, {0, 0.5f}, {0, 0.5f}, {16, 0}, {80, 80});
    ui::AddImage(coinIcon, "coin", GOLD);
    SceneObject& coinLabel =
        Ui(scene, "CoinCounterText", &coins, {1, 0.5f}, {1, 0.5f}, {-26, 0}, {180, 80});
    score.coinCounterText =
        HudText(coinLabel, "0", 52, Color::White(), platform::Text::Align::Right);
    score.coinPop = ui::CoinPop(coins);
    SceneObject& gainLabel =
        Ui(scene, "GainCoinText", nullptr, {1, 0}, {1, 0}, {-MARGIN - 28, MARGIN + 150}, {220, 60});
    score.gainCoinText = HudText(gainLabel, "+0", 46, GOLD, platform::Text::Align::Right);
}

/// Under the coin counter: the store, open during play; the back key closes an open store or
/// tournament panel, else goes home. Returns the store panel.
platform::ObjectRef<SceneObject> BuildStoreAndBackKey(platform::Scene& scene,
                                                      game::TournamentManager& tournament) {
    platform::ObjectRef<SceneObject> storePanel = BuildStore(scene);
    SceneObject& storeButton = Ui(scene, hud::HUD_STORE_BUTTON, nullptr, {1, 0}, {1, 0},
                                  {-MARGIN - 10, MARGIN + 380}, {110, 110});
    ui::AddImage(storeButton, "circle", Color{1, 1, 1, 0.9f});
    SceneObject& storeIcon =
        Ui(scene, "HudStoreIcon", &storeButton, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {66, 66});
    ui::AddImage(storeIcon, "cart", Color{0.22f, 0.72f, 0.42f, 1});
    auto& storeButtonControl = storeButton.AddBehaviour<platform::Button>();
    ui::PressSpring(storeButtonControl);
    storeButtonControl.AddListener([storePanel] { OpenStore(storePanel); });

    auto& back = scene.CreateObject("BackKeyManager").AddBehaviour<game::BackKeyManager>();
    back.action = game::BackKeyManager::Action::HOME;
    back.panels.push_back(storePanel);
    if (game::TournamentElement* t = tournament.tournamentElement.Get())
        back.panels.emplace_back(t->Object());
    return storePanel;
}

/// Bottom: the three power-ups, each placing its cube and then arming its cool-down; an empty
/// one shows empty, and its press offers the power-up from the store.
void BuildPowerUps(platform::Scene& scene, game::CubeSpawnController& spawn,
                   const platform::ObjectRef<SceneObject>& storePanel) {
    const platform::ObjectRef<game::CubeSpawnController> sc(spawn);
    PowerUpControls bomb = PowerUpButton(scene, hud::BOMB_BUTTON, "bomb", -260);
    PowerUpControls heart = PowerUpButton(scene, hud::HEART_BUTTON, "heart", 0);
    PowerUpControls tornado = PowerUpButton(scene, hud::TORNADO_BUTTON, "tornado", 260);
    auto& clearance = scene.CreateObject("BannerClearance").AddBehaviour<game::BannerClearance>();
    for (const PowerUpControls* p : {&bomb, &heart, &tornado})
        clearance.Keep(*p->button->Object().GetBehaviour<platform::UiRect>());
    spawn.bombButton = bomb.button;
    spawn.coldDownBomb = bomb.coolDown;
    spawn.counterTextBomb = bomb.count;
    spawn.heartButton = heart.button;
    spawn.coldDownHeart = heart.coolDown;
    spawn.counterTextHearth = heart.count;
    spawn.tornadoButton = tornado.button;
    spawn.coldDownTornado = tornado.coolDown;
    spawn.counterTextTornado = tornado.count;
    heart.look->item = game::Wallet::PowerUp::HEART;
    tornado.look->item = game::Wallet::PowerUp::TORNADO;
    // Placing comes before arming, so the last unit leaves no cool-down behind it.
    const auto press = [sc, storePanel](game::PowerUpStockLook* look, auto use) {
        return [sc, storePanel, look = platform::ObjectRef<game::PowerUpStockLook>(look), use] {
            if (!sc) return;
            if (look && look->IsEmpty()) {
                OpenStore(storePanel);
                return;
            }
            use(*sc);
        };
    };
    bomb.button->AddListener(press(bomb.look, [](game::CubeSpawnController& c) {
        c.SpawnBomb();
        c.SetBomb(true);
    }));
    heart.button->AddListener(press(heart.look, [](game::CubeSpawnController& c) {
        c.SpawnHeart();
        c.SetHeart(true);
    }));
    tornado.button->AddListener(press(tornado.look, [](game::CubeSpawnController& c) {
        c.SpawnTornado();
        c.SetTornado(true);
    }));
}

/// The arcade countdown: a ring under the coin counter, and the next-wave call under the wave
/// count, clear of the launch cube.
void BuildWaveIndicator(platform::Scene& scene, game::CubeSpawnController& spawn) {
    SceneObject& waveIndicator =
        Ui(scene, "WaveButton", nullptr, {1, 0}, {1, 0}, {-MARGIN - 20, MARGIN + 240}, {120, 120});
    ui::AddImage(waveIndicator, "circle", Color{1, 1, 1, 0.9f});
    SceneObject& waveFill =
        Ui(scene, "WaveColdDown", &waveIndicator, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 120});
    auto& waveOverlay = ui::AddImage(waveFill, "circle", Color{0.20f, 0.62f, 0.98f, 0.8f});
    waveOverlay.radialFill = true;
    SceneObject& nextWave =
        Ui(scene, "NextWaveUI", nullptr, {0.5f, 0}, {0.5f, 0}, {0, MARGIN + 380}, {500, 60});
    HudText(nextWave, "Next wave!", 44, GOLD);
    spawn.waveButton = waveIndicator;
    spawn.coldDownWave = waveOverlay;
    spawn.nextWaveUI = nextWave;
}

/// The game-over panel: a dimmed screen, a card, the heading, the best score large, and the ways
/// out; wired into the gameplay manager.
void BuildGameOverPanel(platform::Scene& scene, game::GameplayManager& gameplay) {
    const platform::ObjectRef<game::GameplayManager> gm(gameplay);
    SceneObject& panel =
        Ui(scene, "GameOverPanel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 1080});
    panel.GetBehaviour<platform::UiRect>()->layer = ui::PANEL_LAYER;
    // Opaque, so no cube shows through behind the score.
    panel.AddBehaviour<platform::Panel>().color.a = 1;
    panel.AddBehaviour<game::PanelSlideSound>();
    ui::PanelPop(panel);
    SceneObject& success =
        Ui(scene, "SuccessObject", &panel, {0.5f, 0}, {0.5f, 0}, {0, 70}, {800, 90});
    ui::AddText(success, "YOU MADE IT!", 72, Color{0.15f, 0.68f, 0.38f, 1});
    SceneObject& failed =
        Ui(scene, "FailedObject", &panel, {0.5f, 0}, {0.5f, 0}, {0, 70}, {800, 90});
    ui::AddText(failed, "GAME OVER", 72, INK);
    // This game's score first, then the best.
    SceneObject& caption =
        Ui(scene, "GameScoreCaption", &panel, {0.5f, 0}, {0.5f, 0}, {0, 180}, {800, 60});
    ui::AddText(caption, "SCORE", 46, ui::MUTED);
    SceneObject& gameScore =
        Ui(scene, "GameScoreText", &panel, {0.5f, 0}, {0.5f, 0}, {0, 232}, {800, 130});
    gameplay.gameScoreText = ui::AddText(gameScore, "0", 120, INK);
    SceneObject& heading =
        Ui(scene, "NewHighScoreText", &panel, {0.5f, 0}, {0.5f, 0}, {0, 370}, {800, 56});
    gameplay.newhighscore = ui::AddText(heading, "HIGH SCORE", 44, PRIMARY);
    SceneObject& best =
        Ui(scene, "HighScoreText", &panel, {0.5f, 0}, {0.5f, 0}, {0, 420}, {800, 80});
    gameplay.highscore = ui::AddText(best, "0", 72, INK);
    gameplay.restartButton = PanelButton(scene, hud::RESTART_BUTTON, panel, 0, 560, {640, 150},
                                         "RESTART", PRIMARY, Color::White());
    PanelButton(scene, hud::NEW_FIELD_BUTTON, panel, 0, 740, {640, 130}, "NEW FIELD", SECONDARY,
                INK)
        .AddListener([gm] {
            if (gm) gm->OnClickSpawnField();
        });
    PanelButton(scene, hud::HOME_BUTTON, panel, -165, 910, {310, 130}, "HOME", SECONDARY, INK)
        .AddListener([gm] {
            if (gm) gm->OnClickHome();
        });
    PanelButton(scene, hud::QUIT_BUTTON, panel, 165, 910, {310, 130}, "QUIT", SECONDARY, INK)
        .AddListener([gm] {
            if (gm) gm->ExitGame();
        });
    gameplay.gameoverScreen = panel;
    gameplay.successObject = success;
    gameplay.failedObject = failed;
}

/// The spawn controller's templates, points, managers and effects.
void WireSpawn(const Managers& m, const FieldParts& parts) {
    game::CubeSpawnController& spawn = m.spawn;
    spawn.cubePrefab = parts.cubeTemplate;
    spawn.bombPrefab = MakeBombTemplate(parts.cubeTemplate);
    spawn.heartPrefab = MakeHeartTemplate(parts.cubeTemplate);
    spawn.tornadoPrefab = MakeTornadoTemplate(parts.cubeTemplate);
    spawn.cubeSpawnPoint = parts.cubeSpawnPoint;
    spawn.spawnPoints = parts.dropPoints;
    spawn.GameplayManagerRef = m.gameplay;
    spawn.ScoreManagerRef = m.score;
    spawn.TimeManagerRef = m.time;
    spawn.SoundManagerRef = m.sound;
    spawn.ColorFactoryRef = m.colors;

    using platform::EffectKind;
    spawn.explotionPrefab =
        EffectTemplate("Explotion", EffectKind::MergeBurst, Color::White(), 28, 0.8f);
    spawn.explotionSmokePrefab =
        EffectTemplate("ExplotionSmoke", EffectKind::BombSmoke, {0.35f, 0.35f, 0.38f, 1}, 24, 1.5f);
    spawn.explotionHeartPrefab =
        EffectTemplate("ExplotionHeart", EffectKind::Hearts, {0.95f, 0.27f, 0.40f, 1}, 16, 2.0f);
    spawn.explotionStars = EffectTemplate("ExplotionStars", EffectKind::Stars, GOLD, 12, 1.0f);
    spawn.explotionSmokeWhitePrefab = EffectTemplate("ExplotionSmokeWhite", EffectKind::WhiteSmoke,
                                                     Color::White(), 24, 1.5f, true);
    spawn.explotionTornadoPrefab =
        EffectTemplate("ExplotionTornado", EffectKind::Whirl, {0.75f, 0.85f, 0.95f, 1}, 40, 2.0f);
}

/// The score manager's pop-up and coin templates.
void WireScore(game::ScoreManager& score) {
    score.pointsText = PointsTextTemplate();
    score.coinSpawn = CoinTemplate(false);
    score.pileCoinSpawn = CoinTemplate(true);
}

/// The gameplay manager's managers and the field it plays on.
void WireGameplay(const Managers& m, const FieldParts& parts) {
    game::GameplayManager& gameplay = m.gameplay;
    gameplay.CubeSpawnControllerRef = m.spawn;
    gameplay.TimeManagerRef = m.time;
    gameplay.ScoreManagerRef = m.score;
    gameplay.SoundManagerRef = m.sound;
    gameplay.fieldPrefab = parts.fieldTemplate;
    gameplay.pointSpawnField = parts.fieldSpawnPoint;
    gameplay.actualField = parts.field;
    gameplay.lineGameOver = parts.gameOverLine;
    if (game::GameoverLine* line = parts.gameOverTrigger.Get()) line->GameplayManagerRef = gameplay;
}

}  // namespace

void BuildGameplay(platform::Scene& scene, const FieldParts& parts) {
    const Managers m = BuildManagers(scene, parts);
    BuildCoinTarget(scene, parts);
    BuildScoreLines(scene, m.score);
    game::TournamentManager& tournament = BuildHomeAndTimer(scene, m.gameplay, m.time);
    BuildCoinCounter(scene, m.score);
    const platform::ObjectRef<SceneObject> storePanel = BuildStoreAndBackKey(scene, tournament);
    BuildPowerUps(scene, m.spawn, storePanel);
    BuildWaveIndicator(scene, m.spawn);
    BuildGameOverPanel(scene, m.gameplay);
    WireSpawn(m, parts);
    WireScore(m.score);
    WireGameplay(m, parts);
    BuildServicePanels(scene, parts, m.gameplay, m.spawn);
    BuildSurvivingServices(scene);
}
}  // namespace scenes
