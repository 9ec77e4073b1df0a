// The start screen: the game's name and best, two ways to play, the skins, the store and a link,
// the music and sound switches, the tournament, and cubes raining behind it all.
#include "scenes/StartScene.h"

#include <memory>
#include <sstream>

#include "game/frontend/BackKeyManager.h"
#include "game/frontend/StartSceneManager.h"
#include "game/persistence/StorageManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundButton.h"
#include "game/presentation/SoundManager.h"
#include "game/services/ArchivmentManager.h"
#include "game/services/NotificationManager.h"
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
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/Toggle.h"
#include "platform/storage/Resources.h"
#include "scenes/FrontUi.h"
#include "scenes/StorePanel.h"
#include "scenes/TournamentPanel.h"

namespace scenes {

using platform::Color;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;
using namespace scenes::ui;

namespace {

// Builds the title screen in one pass. Small helpers make the rain cube recipe, the spawn points
// and the switches, and BuildStartScene creates the behaviours and wires the controls to them.
// Button and switch listeners run long after the build has returned, so they copy handles or plain
// values and test a handle before calling through it. The order of creation counts: managers come
// before the listeners that capture them, and the back key comes last because it needs the store
// and tournament panels.
constexpr float RAIN_CUBE = 1.8f;
/// The rain falls in front of this camera, behind the menu.
constexpr Vec3 CAMERA_POSITION{0, 0, -24};
// Used twice: the spawn points start at this height and up to 2 above it, and its negative becomes
// the manager's outOfSightY. Changing it moves both ends of the fall, now from 19 at the lowest
// point to -19.
constexpr float DROP_HEIGHT = 19;

/// A numbered cube that tumbles down; the start screen colours and numbers it.
std::shared_ptr<platform::Template> RainCubeTemplate() {
    auto t = std::make_shared<platform::Template>();
    t->name = "RainCube";
    t->body.mass = 1;
    // Kept low so that the spin given in the build step fades slowly and the cube still tumbles on
    // its way down.
    t->body.angularDrag = 0.02f;
    // The body settings arrive through `self` instead of a captured `t`. Capturing the shared
    // pointer here would make the template own itself, and it would then never be freed.
    t->build = [](SceneObject& o, const platform::Template& self) {
        o.GetTransform().SetLocalScale({RAIN_CUBE, RAIN_CUBE, RAIN_CUBE});
        auto& mesh = o.AddBehaviour<platform::MeshRenderer>();
        mesh.mesh = platform::MeshKind::RoundedCube;
        mesh.material.glossiness = 0.6f;
        mesh.castShadows = false;
        // Measured in the cube's own units, so the scale of 1.8 puts each label 0.918 from the
        // centre. Slightly more than half keeps the number just outside the face of a unit cube,
        // where the mesh would otherwise cover it.
        const float out = 0.51f;
        // One entry per side. The unrotated label belongs to the -z side, the one towards the
        // camera at z -24; each other entry turns that label to look outwards from its own side.
        // Offset and rotation must be changed together, or a number ends up facing into the cube.
        const struct {
            Vec3 offset;
            Quat rotation;
        } faces[] = {
            {{0, 0, -out}, Quat::Identity()},
            {{0, 0, out}, Quat::AngleAxis(180, Vec3::Up())},
            {{out, 0, 0}, Quat::AngleAxis(-90, Vec3::Up())},
            {{-out, 0, 0}, Quat::AngleAxis(90, Vec3::Up())},
            {{0, out, 0}, Quat::AngleAxis(90, Vec3::Right())},
            {{0, -out, 0}, Quat::AngleAxis(-90, Vec3::Right())},
        };
        for (const auto& f : faces) {
            // The label objects are children of the cube, so they take over its scale and follow
            // its tumbling without any code of their own.
            SceneObject& face = o.GetScene().CreateObject("Face", &o);
            face.GetTransform().SetLocalPosition(f.offset);
            face.GetTransform().SetLocalRotation(f.rotation);
            auto& label = face.AddBehaviour<platform::TextLabel>();
            label.size = 0.8f;
            label.color = Color::White();
        }
        o.AddBehaviour<platform::BoxCollider>();
        auto& body = o.AddBehaviour<platform::RigidBody>(self.body);
        // A little spin, so the rain tumbles.
        body.SetAngularVelocity({0.8f, 0.5f, 0.6f});
    };
    return t;
}

// Returns the parent, and the manager is given only that; the six points are its children. A point
// added here therefore needs no change where the manager is set up.
SceneObject& BuildRainPoints(platform::Scene& scene) {
    SceneObject& parent = scene.CreateObject(start::SPAWN_POINTS);
    const float xs[] = {-8, -5, -2, 1, 4, 7};
    for (int i = 0; i < 6; ++i) {
        SceneObject& p = scene.CreateObject("RainPoint_" + std::to_string(i), &parent);
        // The remainders scatter the points without random numbers. Heights repeat as 19, 20, 21,
        // while depths come out as 6, 11, 7, 12, 8, 13, so no two points share a depth and
        // neighbours in x are well apart in z.
        p.GetTransform().SetPosition({xs[i], DROP_HEIGHT + static_cast<float>(i % 3),
                                      6.0f + static_cast<float>((i * 5) % 9)});
    }
    return parent;
}

/// A switch with its caption, in the bottom row.
platform::Toggle& Switch(platform::Scene& scene, const char* name, const char* caption, float x) {
    // The caption's pivot is its right edge and the switch's pivot its left edge, so `x` marks
    // where the switch begins. For x = -300 the caption ends at -320 and the switch covers -300 to
    // -150.
    SceneObject& label = Element(scene, std::string(name) + "Caption", nullptr, {0.5f, 1},
                                 {1, 0.5f}, {x - 20, -MARGIN - 110}, {220, 80});
    AddText(label, caption, 50, Color::White(), platform::Text::Align::Right, true);
    SceneObject& o =
        Element(scene, name, nullptr, {0.5f, 1}, {0, 0.5f}, {x, -MARGIN - 110}, {150, 80});
    return o.AddBehaviour<platform::Toggle>();
}

}  // namespace

// The first line that begins with the key wins, and the rest of that line is returned exactly as
// written. A missing resource, a missing key and a key with nothing after it all give the same
// empty string.
std::string StartLinkAddress() {
    std::optional<std::string> text = platform::Resources::LoadText("Config/Links");
    if (!text) return {};
    std::istringstream lines(*text);
    std::string line;
    const std::string key = "start_link=";
    // Searching backwards from position 0 can match only at the start of the line, so a line such
    // as "old_start_link=a" is passed over.
    while (std::getline(lines, line))
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return {};
}

void BuildStartScene(platform::Scene& scene) {
    platform::Camera& camera = FrontCamera(scene, CAMERA_POSITION, {0.62f, 0.80f, 0.93f, 1});

    SceneObject& storageObject = scene.CreateObject("StorageManager");
    storageObject.AddBehaviour<game::StorageManager>();
    SceneObject& colorObject = scene.CreateObject("ColorFactory");
    auto& colors = colorObject.AddBehaviour<game::ColorFactory>();
    colors.mainCamera = camera;
    SceneObject& soundObject = scene.CreateObject("SoundManager");
    auto& sound = soundObject.AddBehaviour<game::SoundManager>();
    sound.uiAudioSource = soundObject.AddBehaviour<platform::AudioSource>();
    sound.UseLibraryClips();
    scene.CreateObject("NotificationManager").AddBehaviour<game::NotificationManager>();
    SceneObject& managerObject = scene.CreateObject("StartSceneManager");
    auto& manager = managerObject.AddBehaviour<game::StartSceneManager>();
    const platform::ObjectRef<game::StartSceneManager> sm(manager);
    const platform::ObjectRef<game::SoundManager> sound_(sound);
    manager.spawnPoints = BuildRainPoints(scene);
    manager.patternPrefab = RainCubeTemplate();
    manager.ColorFactoryRef = colors;
    manager.outOfSightY = -DROP_HEIGHT;

    // Behind the menu, over the rain: a soft veil on the phone.
    SceneObject& blur =
        Element(scene, "BlurPanel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1080, 1920});
    // Only 18% opaque, so the falling cubes stay visible through it.
    AddImage(blur, "square", Color{1, 1, 1, 0.18f});
    manager.blurPanel = blur;

    SceneObject& title =
        Element(scene, "StartTitle", nullptr, {0.5f, 0}, {0.5f, 0}, {0, 260}, {1000, 190});
    AddText(title, "MERGELANE", 150, Color::White(), platform::Text::Align::Center, true);
    SceneObject& best =
        Element(scene, start::BEST_TEXT, nullptr, {0.5f, 0}, {0.5f, 0}, {0, 470}, {560, 84});
    AddImage(best, "rounded", BACKDROP).cornerRadius = 42;
    // The manager gets the label itself, which makes "Best: 0" just its starting text.
    manager.score =
        AddText(best, "Best: 0", 52, Color::White(), platform::Text::Align::Center, true);

    // The tap sounds first and does not depend on the manager being there. The mode has to be
    // picked by OnNormal before ChangeScene, because ChangeScene is not told which mode to open.
    TextButton(scene, start::NORMAL_BUTTON, nullptr, {0.5f, 0.5f}, {0, 0}, {660, 180}, "PLAY",
               PRIMARY, Color::White(), 72)
        .AddListener([sm, sound_] {
            if (sound_) sound_->PlayButtonTapSound();
            if (!sm) return;
            sm->OnNormal();
            sm->ChangeScene();
        });
    TextButton(scene, start::ARCADE_BUTTON, nullptr, {0.5f, 0.5f}, {0, 220}, {660, 160}, "ARCADE",
               ACCENT, Color::White(), 64)
        .AddListener([sm, sound_] {
            if (sound_) sound_->PlayButtonTapSound();
            if (!sm) return;
            sm->OnArcade();
            sm->ChangeScene();
        });

    // Skins, store and the outside link, in a row under the mode buttons.
    const Color ROUND{1, 1, 1, 0.94f};
    IconButton(scene, start::SKINS_BUTTON, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-220, 470}, 170,
               "cube", ROUND, PRIMARY)
        .AddListener([sm] {
            if (sm) sm->LoadSkins();
        });
    // Built before its button, because the button's listener copies this handle. The same handle
    // goes into the back key's panels at the end.
    const platform::ObjectRef<SceneObject> storePanel = BuildStore(scene);
    IconButton(scene, start::STORE_BUTTON, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 470}, 170,
               "cart", ROUND, GREEN)
        .AddListener([storePanel] { OpenStore(storePanel); });
    // Read once while the scene is built; the listener keeps its own copy, so a tap reads no
    // resource. An empty address is passed on to OpenURL as it is.
    const std::string link = StartLinkAddress();
    IconButton(scene, start::LINK_BUTTON, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 470}, 170,
               "star", ROUND, GOLD)
        .AddListener([sm, link] {
            if (sm) sm->OpenURL(link);
        });
    const char* captions[] = {"SKINS", "STORE", "MORE"};
    for (int i = 0; i < 3; ++i) {
        // Caption i belongs to button i, so `captions` must keep the order of the buttons. The x
        // values work out as -220, 0 and 220, and the top at 570 lies 15 below the buttons' lower
        // edge at 470 + 85.
        SceneObject& c =
            Element(scene, std::string("StartCaption") + captions[i], nullptr, {0.5f, 0.5f},
                    {0.5f, 0}, {-220.0f + 220.0f * static_cast<float>(i), 570}, {220, 60});
        AddText(c, captions[i], 40, Color::White(), platform::Text::Align::Center, true);
    }

    // The switches: stored at once, and heard at once.
    platform::Toggle& music = Switch(scene, start::MUSIC_TOGGLE, "Music", -300);
    platform::Toggle& effects = Switch(scene, start::SOUND_TOGGLE, "Sound", 220);
    manager.musicToogle = music;
    manager.soundToogle = effects;
    // The new state goes through the static call first, because the sound manager's own
    // MusicToogle takes no argument and is not told here what was chosen. The theme is set only on
    // switching on.
    music.AddListener([sound_](bool on) {
        game::StartSceneManager::MusicToogle(on);
        if (!sound_) return;
        sound_->MusicToogle();
        if (on) sound_->SetTheme();
    });
    // The tap is played after the new state has been passed on, as an audible answer to switching
    // on. Switching off stays silent.
    effects.AddListener([sound_](bool on) {
        game::StartSceneManager::SoundToogle(on);
        if (on && sound_) sound_->PlayButtonTapSound();
    });

    // Top left: the master switch, all sound at once, with the icon of where it stands.
    platform::Button& master =
        IconButton(scene, start::MASTER_SOUND_BUTTON, nullptr, {0, 0}, {0, 0},
                   {MARGIN, MARGIN + 30}, 120, "sound_on", ROUND, PRIMARY);
    SceneObject& mutedIcon = Element(scene, std::string(start::MASTER_SOUND_BUTTON) + "OffIcon",
                                     &master.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {72, 72});
    AddImage(mutedIcon, "sound_off", MUTED);
    auto& masterSwitch = master.Object().AddBehaviour<game::SoundButton>();
    masterSwitch.soundButton = master;
    // Relies on IconButton naming its picture after the button with "Icon" added; if that naming
    // changes, this lookup must follow. The muted picture is named with "OffIcon", so the two
    // cannot be confused.
    masterSwitch.soundOnObject =
        master.Object().FindChild(std::string(start::MASTER_SOUND_BUTTON) + "Icon");
    masterSwitch.soundOffObject = mutedIcon;

    // Beside it, the game services' achievements and leaderboard, where there are services.
    auto& achievements =
        scene.CreateObject("ArchivmentManager").AddBehaviour<game::ArchivmentManager>();
    achievements.SoundManagerRef = sound;
    const platform::ObjectRef<game::ArchivmentManager> am(achievements);
    // The top row steps by 150 with buttons 120 wide, which leaves gaps of 30 after the master
    // switch and again before the leaderboard.
    platform::Button& showAchievements =
        IconButton(scene, start::ACHIEVEMENTS_BUTTON, nullptr, {0, 0}, {0, 0},
                   {MARGIN + 150, MARGIN + 30}, 120, "medal", ROUND, GOLD);
    showAchievements.AddListener([am, sound_] {
        if (sound_) sound_->PlayButtonTapSound();
        if (am) am->ShowAchievementsUI();
    });
    platform::Button& showLeaderboard =
        IconButton(scene, start::LEADERBOARD_BUTTON, nullptr, {0, 0}, {0, 0},
                   {MARGIN + 300, MARGIN + 30}, 120, "leaderboard", ROUND, PRIMARY);
    showLeaderboard.AddListener([am, sound_] {
        if (sound_) sound_->PlayButtonTapSound();
        if (am) am->ShowLeaderboardUI();
    });
    achievements.screenButtons = {showAchievements.Object(), showLeaderboard.Object()};

    // Top right: the tournament while its window is open.
    game::TournamentManager& tournament =
        BuildTournament(scene, {1, 0}, {1, 0}, {-MARGIN, MARGIN + 30});

    // The back key closes an open panel, else ends the game.
    auto& back = scene.CreateObject("BackKeyManager").AddBehaviour<game::BackKeyManager>();
    back.action = game::BackKeyManager::Action::QUIT;
    back.panels.push_back(storePanel);
    // BuildTournament returns only the manager, so its panel is reached through the element. The
    // element sits on the panel object itself, which makes its Object() the very thing to close.
    if (game::TournamentElement* t = tournament.tournamentElement.Get())
        back.panels.emplace_back(t->Object());
}

}  // namespace scenes
