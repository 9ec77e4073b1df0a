// The start screen.
#include "game/frontend/StartSceneManager.h"

#include <algorithm>

#include "game/persistence/StorageManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/GameScenes.h"
#include "game/rules/TournamentState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/input/Input.h"
#include "platform/render/Fade.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/Toggle.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {
// Shared by both fades that leave this screen, to the gameplay scene and to the skins.
constexpr platform::Color CYAN{0, 1, 1, 1};

/// A mode picked on the start screen starts from a new board.
void ClearBoardFile() {
    // Without a storage manager nothing is cleared, and the mode chosen just before still stands.
    if (StorageManager* storage = StorageManager::instance.Get()) storage->ClearJSON();
}
}  // namespace

bool StartSceneManager::MusicToogle() {
    return GamePrefs::GetBool(GamePrefs::AUDIO_MUSIC, true);
}
// Only passes the flag on to GamePrefs. Nothing in this class starts or stops the theme in
// response; Start looks at the flag once.
void StartSceneManager::MusicToogle(bool on) {
    GamePrefs::SetBool(GamePrefs::AUDIO_MUSIC, on);
}
bool StartSceneManager::SoundToogle() {
    return GamePrefs::GetBool(GamePrefs::AUDIO_SOUND, true);
}
void StartSceneManager::SoundToogle(bool on) {
    GamePrefs::SetBool(GamePrefs::AUDIO_SOUND, on);
}

// Each reference is optional: an unset one skips its own step and the rest of the screen still
// comes up.
void StartSceneManager::Start() {
    if (platform::Toggle* t = musicToogle.Get()) t->SetIsOn(MusicToogle(), false);
    if (platform::Toggle* t = soundToogle.Get()) t->SetIsOn(SoundToogle(), false);
    if (platform::Text* t = score.Get())
        t->text = "Best: " + std::to_string(platform::PlayerPrefs::GetInt(GamePrefs::HIGHSCORE, 0));
    // The screen plays the theme, so the music switch is heard the moment it is turned on.
    if (SoundManager* sound = SoundManager::instance.Get(); sound && MusicToogle())
        sound->SetTheme();
    StartRoutine(ArcadeCubeSpawn());
    // Set in both directions, so a blur panel left enabled in the scene is hidden on other
    // platforms.
    if (platform::SceneObject* blur = blurPanel.Get())
        blur->SetActive(platform::Application::Platform() == platform::RuntimePlatform::Android);
}

void StartSceneManager::Update() {
    if (platform::Input::GetKeyDown(platform::Key::Space)) SpawnCubeArcade();
    for (auto& ref : rain_) {
        platform::SceneObject* cube = ref.Get();
        // The comparison is strict: with the default limit a cube at -14.0 stays and one at -14.1
        // goes.
        if (cube && cube->GetTransform().Position().y < outOfSightY) {
            GetScene().Destroy(*cube);
            // Emptying the reference here lets the sweep below drop the entry in this same frame,
            // without depending on when the destroyed object really disappears.
            ref.Reset();
        }
    }
    // Done after the loop because erasing inside it would invalidate the iteration. It also drops
    // entries whose cube was destroyed elsewhere.
    std::erase_if(rain_, [](const auto& ref) { return !ref; });
}

// NORMAL is set first and then replaced when the player has joined a tournament, so the later call
// decides.
void StartSceneManager::OnNormal() {
    GameConstants::gameMode(GameConstants::GAME_MODE::NORMAL);
    if (TournamentState::Joined()) GameConstants::gameMode(GameConstants::GAME_MODE::TOURNAMENT);
    ClearBoardFile();
}

// A joined tournament makes no difference here, unlike in OnNormal.
void StartSceneManager::OnArcade() {
    GameConstants::gameMode(GameConstants::GAME_MODE::ARCADE);
    ClearBoardFile();
}

void StartSceneManager::ChangeScene() {
    platform::Fade::LoadScene(GameScenes::GAMEPLAY_SCENE_MAIN, CYAN);
}

void StartSceneManager::LoadSkins() {
    platform::Fade::LoadScene(GameScenes::SKINS, CYAN);
}

void StartSceneManager::OpenURL(const std::string& url) {
    platform::Application::OpenURL(url);
}

void StartSceneManager::SpawnCubeArcade() {
    StartRoutine(ArcadeCubeSpawn());
}

// Counts live references rather than taking the list's size, since a cube destroyed elsewhere
// leaves an empty entry until the next Update.
std::size_t StartSceneManager::RainCubeCount() const {
    return static_cast<std::size_t>(
        std::count_if(rain_.begin(), rain_.end(), [](const auto& ref) { return bool(ref); }));
}

void StartSceneManager::DropRainCube() {
    platform::SceneObject* points = spawnPoints.Get();
    ColorFactory* colors = ColorFactoryRef.Get();
    // Every check comes before the cube is made, so a failed one leaves nothing half set up in the
    // scene. The empty tests also protect the random indexing below, which needs at least one
    // element.
    if (!points || points->Children().empty() || !patternPrefab) {
        platform::Log::Info("The cube rain has no drop points or no cube; none falls");
        return;
    }
    if (!colors || colors->colorVariations.empty()) {
        platform::Log::Info("The cube rain has no colour table; none falls");
        return;
    }
    const auto& drops = points->Children();
    platform::SceneObject* drop =
        drops[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(drops.size())))];
    platform::SceneObject& cube =
        Instantiate(*patternPrefab, drop->GetTransform().Position(), platform::Quat::Identity());
    // Colour and number are taken from the same row so that they match each other, as they do in
    // the table.
    const ColorVariation& row = colors->colorVariations[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(colors->colorVariations.size())))];
    if (auto* mesh = cube.GetBehaviour<platform::MeshRenderer>()) mesh->material.color = row.color;
    for (platform::TextLabel* label : cube.GetBehavioursInChildren<platform::TextLabel>())
        label->text = std::to_string(row.cubeValue);
    // Update removes only cubes found in this list; one left out would keep falling and never be
    // destroyed.
    rain_.emplace_back(cube);
}

// Drops n cubes a second apart, pauses, then starts its successor. With n = 3 the cubes fall at 0,
// 1 and 2 seconds, the pause begins at 3, and a pause of 5 brings the next rain at about 8.
platform::Routine StartSceneManager::ArcadeCubeSpawn() {
    const int n = platform::Random::Range(1, GameConstants::SPAWN_START_SCENE);
    for (int i = 0; i < n; ++i) {
        DropRainCube();
        co_await platform::WaitForSeconds(1.0f);
    }
    co_await platform::WaitForSeconds(static_cast<float>(platform::Random::Range(0, 20)));
    // Starts a new routine and then ends, so each rain keeps one routine going with a fresh n.
    // Nothing here stops a rain, so every press of Space adds another lasting one.
    SpawnCubeArcade();
}

}  // namespace game
