// Reads the game's managers for scripts.
#include "game/automation/GameProbe.h"

#include <algorithm>

#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TimeManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/JsonValue.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {

const char* TypeName(Cube::Type t) {
    switch (t) {
        case Cube::Type::NORMAL: return "NORMAL";
        case Cube::Type::PLAYER: return "PLAYER";
        case Cube::Type::BOMB: return "BOMB";
        case Cube::Type::HEART: return "HEART";
        case Cube::Type::TORNADO: return "TORNADO";
        case Cube::Type::HEAVY: return "HEAVY";
    }
    return "NORMAL";
}

const char* HeavyName(Cube::HEAVY_TYPE t) {
    switch (t) {
        case Cube::HEAVY_TYPE::NONE: return "NONE";
        case Cube::HEAVY_TYPE::WOOD: return "WOOD";
        case Cube::HEAVY_TYPE::IRON: return "IRON";
        case Cube::HEAVY_TYPE::ROCK: return "ROCK";
    }
    return "NONE";
}

platform::JsonValue Numbers(std::initializer_list<float> values) {
    platform::JsonValue out = platform::JsonValue::MakeArray();
    for (float v : values) out.Push(v);
    return out;
}

platform::JsonValue ToJson(const CubeView& c) {
    return platform::JsonValue::MakeObject()
        .Set("value", c.value)
        .Set("type", TypeName(c.type))
        .Set("heavy", HeavyName(c.heavyType))
        .Set("hits", c.hitsLeft)
        .Set("position", Numbers({c.position.x, c.position.y, c.position.z}))
        .Set("rotation", Numbers({c.rotation.w, c.rotation.x, c.rotation.y, c.rotation.z}));
}

}  // namespace

std::string GameProbe::ModeName() {
    switch (GameConstants::gameMode()) {
        case GameConstants::GAME_MODE::NORMAL: return "NORMAL";
        case GameConstants::GAME_MODE::ARCADE: return "ARCADE";
        case GameConstants::GAME_MODE::TOURNAMENT: return "TOURNAMENT";
    }
    return "NORMAL";
}

int GameProbe::Score() { return ScoreManager::instance ? ScoreManager::instance->score : 0; }

int GameProbe::Best() {
    const char* key = GamePrefs::HIGHSCORE;
    switch (GameConstants::gameMode()) {
        case GameConstants::GAME_MODE::NORMAL: key = GamePrefs::HIGHSCORE; break;
        case GameConstants::GAME_MODE::ARCADE: key = GamePrefs::HIGHSCORE_ARCADE; break;
        case GameConstants::GAME_MODE::TOURNAMENT: key = GamePrefs::HIGHSCORE_TOURNAMENT; break;
    }
    return platform::PlayerPrefs::GetInt(key, 0);
}

int GameProbe::Coins() { return GameConstants::COIN_COUNTER(); }

std::string GameProbe::ElapsedText() {
    auto* timers = platform::Engine::Current().GetScene().FindBehaviour<TimeManager>();
    if (!timers || !timers->timerText) return "";
    return timers->timerText->text;
}

bool GameProbe::IsGameOver() {
    return GameplayManager::instance && GameplayManager::instance->isGameOver;
}

CubeView GameProbe::View(platform::SceneObject& object) {
    CubeView v;
    v.position = object.GetTransform().Position();
    v.rotation = object.GetTransform().Rotation();
    if (Cube* cube = object.GetBehaviour<Cube>()) {
        v.value = cube->GetValue();
        v.type = cube->type;
        v.heavyType = cube->heavyType;
        if (cube->type == Cube::Type::HEAVY)
            v.hitsLeft = std::max(0, cube->countToBroken - cube->crossCount);
    }
    return v;
}

platform::SceneObject* GameProbe::LaunchCubeObject() {
    if (!CubeSpawnController::instance) return nullptr;
    platform::SceneObject* cube = CubeSpawnController::instance->tempCube.Get();
    if (!cube || !cube->ActiveInHierarchy()) return nullptr;
    Cube* behaviour = cube->GetBehaviour<Cube>();
    if (behaviour && behaviour->IsShooted()) return nullptr;
    return cube;
}

std::optional<CubeView> GameProbe::LaunchCube() {
    platform::SceneObject* cube = LaunchCubeObject();
    if (!cube) return std::nullopt;
    return View(*cube);
}

std::vector<CubeView> GameProbe::BoardCubes() {
    std::vector<CubeView> out;
    if (!CubeSpawnController::instance) return out;
    for (const auto& ref : CubeSpawnController::instance->cubesSpawns)
        if (platform::SceneObject* cube = ref.Get()) out.push_back(View(*cube));
    return out;
}

int GameProbe::HighestValue() {
    if (!CubeSpawnController::instance) return 0;
    const auto& values = CubeSpawnController::instance->playfieldValues;
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void GameProbe::Fill(platform::JsonValue& state) {
    state.Set("mode", ModeName())
        .Set("score", Score())
        .Set("best", Best())
        .Set("coins", Coins())
        .Set("elapsed", ElapsedText())
        .Set("gameOver", IsGameOver());
    auto launch = LaunchCube();
    state.Set("launch", launch ? ToJson(*launch) : platform::JsonValue());
    platform::JsonValue cubes = platform::JsonValue::MakeArray();
    for (const auto& c : BoardCubes()) cubes.Push(ToJson(c));
    state.Set("cubes", std::move(cubes));
}

}  // namespace game
