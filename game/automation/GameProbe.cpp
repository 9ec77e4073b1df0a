// Reads the game's managers for scripts.
#include "game/automation/GameProbe.h"

#include <algorithm>

#include "game/automation/SceneManagers.h"
#include "game/automation/ServicesProbe.h"
#include "game/frontend/FrontProbe.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TimeManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/JsonValue.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {

// Turns the live scene into plain values and JSON for scripts and the bot. Flow() and Scores() are
// both reached through the spawn controller, so once that is gone the reads built on them fall
// back to zero, false or empty, while mode and best score come from stored preferences and still
// answer. Managers are looked up again on each call. Fill runs the reads one after another into a
// single answer and lets the front and services probes add their parts.
const char* TypeName(Cube::Type t) {
    switch (t) {
        case Cube::Type::NORMAL:
            return "NORMAL";
        case Cube::Type::PLAYER:
            return "PLAYER";
        case Cube::Type::BOMB:
            return "BOMB";
        case Cube::Type::HEART:
            return "HEART";
        case Cube::Type::TORNADO:
            return "TORNADO";
        case Cube::Type::HEAVY:
            return "HEAVY";
    }
    // Reached only by a number outside the enumerators. With no default case in the switch, a
    // compiler that checks enum switches can point out a newly added type.
    return "NORMAL";
}

const char* HeavyName(Cube::HEAVY_TYPE t) {
    switch (t) {
        case Cube::HEAVY_TYPE::NONE:
            return "NONE";
        case Cube::HEAVY_TYPE::WOOD:
            return "WOOD";
        case Cube::HEAVY_TYPE::IRON:
            return "IRON";
        case Cube::HEAVY_TYPE::ROCK:
            return "ROCK";
    }
    return "NONE";
}

// The array keeps the order of the arguments, and readers must rely on that order since the
// numbers carry no names.
platform::JsonValue Numbers(std::initializer_list<float> values) {
    platform::JsonValue out = platform::JsonValue::MakeArray();
    for (float v : values) out.Push(v);
    return out;
}

// Rotation is written with w first, so an unrotated cube reads [1, 0, 0, 0]. Both the launch cube
// and the board cubes pass through here, which keeps their fields the same.
platform::JsonValue ToJson(const CubeView& c) {
    return platform::JsonValue::MakeObject()
        .Set("value", c.value)
        .Set("type", TypeName(c.type))
        .Set("heavy", HeavyName(c.heavyType))
        .Set("hits", c.hitsLeft)
        .Set("position", Numbers({c.position.x, c.position.y, c.position.z}))
        .Set("rotation", Numbers({c.rotation.w, c.rotation.x, c.rotation.y, c.rotation.z}))
        .Set("id", c.id)
        .Set("velocity", Numbers({c.velocity.x, c.velocity.y, c.velocity.z}))
        .Set("aimLine", c.aimLine);
}

using automation::Flow;
using automation::Scores;
using automation::Spawner;

}  // namespace

// Reads the stored integer itself rather than going through gameMode(), so a number that matches
// no mode survives as its digits: if no mode is 7, a stored 7 gives "7".
std::string GameProbe::ModeName() {
    const std::int32_t stored = platform::PlayerPrefs::GetInt(GamePrefs::GAME_MODE, 0);
    switch (stored) {
        case static_cast<std::int32_t>(GameConstants::GAME_MODE::NORMAL):
            return "NORMAL";
        case static_cast<std::int32_t>(GameConstants::GAME_MODE::ARCADE):
            return "ARCADE";
        case static_cast<std::int32_t>(GameConstants::GAME_MODE::TOURNAMENT):
            return "TOURNAMENT";
    }
    return std::to_string(stored);
}

int GameProbe::Score() {
    return Scores() ? Scores()->score : 0;
}

int GameProbe::Best() {
    // Set before the switch so that a mode matching no case still reads a valid key, the normal
    // game's.
    const char* key = GamePrefs::HIGHSCORE;
    switch (GameConstants::gameMode()) {
        case GameConstants::GAME_MODE::NORMAL:
            key = GamePrefs::HIGHSCORE;
            break;
        case GameConstants::GAME_MODE::ARCADE:
            key = GamePrefs::HIGHSCORE_ARCADE;
            break;
        case GameConstants::GAME_MODE::TOURNAMENT:
            key = GamePrefs::HIGHSCORE_TOURNAMENT;
            break;
    }
    return platform::PlayerPrefs::GetInt(key, 0);
}

int GameProbe::Coins() {
    return Wallet::Coins();
}

// Gives the label's text as last written, not a time worked out here. The timer is searched for in
// the current engine's scene, so this read does not depend on the spawn controller.
std::string GameProbe::ElapsedText() {
    auto* timers = platform::Engine::Current().GetScene().FindBehaviour<TimeManager>();
    if (!timers || !timers->timerText) return "";
    return timers->timerText->text;
}

// Also false while no flow manager can be found, so false alone does not prove that a game is
// running.
bool GameProbe::IsGameOver() {
    return Flow() && Flow()->isGameOver;
}

// An object without a Cube keeps the default value, type and id but still gets its position and
// rotation. The result is a copy and does not follow the cube afterwards.
CubeView GameProbe::View(platform::SceneObject& object) {
    CubeView v;
    v.position = object.GetTransform().Position();
    v.rotation = object.GetTransform().Rotation();
    if (Cube* cube = object.GetBehaviour<Cube>()) {
        v.value = cube->GetValue();
        v.type = cube->type;
        v.heavyType = cube->heavyType;
        // For other types the counter is ignored and hits stay 0. A counter that has gone below
        // zero, such as -1, is reported as 0.
        if (cube->type == Cube::Type::HEAVY) v.hitsLeft = std::max(0, cube->countToBroken);
        v.id = cube->CubeId();
        // Checked through the hierarchy, so a line under a hidden parent counts as not shown.
        v.aimLine = cube->aimLine && cube->aimLine->ActiveInHierarchy();
    }
    if (auto* body = object.GetBehaviour<platform::RigidBody>()) v.velocity = body->Velocity();
    return v;
}

// The pointer is borrowed from the scene: use it within the frame and ask again after running
// another. An object without a Cube passes the thrown check, which is why the bot looks for the
// behaviour itself.
platform::SceneObject* GameProbe::LaunchCubeObject() {
    if (!Spawner()) return nullptr;
    platform::SceneObject* cube = Spawner()->TempCube().Get();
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
    if (!Spawner()) return out;
    // References whose object is gone are skipped, so the result can be shorter than the list.
    // Inactive cubes are kept, unlike in the bot's test for a settled board.
    for (const auto& ref : Spawner()->BoardCubes())
        if (platform::SceneObject* cube = ref.Get()) out.push_back(View(*cube));
    return out;
}

int GameProbe::HighestValue() {
    if (!Spawner()) return 0;
    const auto& values = Spawner()->PlayfieldValues();
    // The empty case must be caught first, because max_element would then return end(), which may
    // not be dereferenced.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

platform::JsonValue GameProbe::PowerUps() {
    platform::JsonValue out = platform::JsonValue::MakeObject();
    CubeSpawnController* spawn = Spawner();
    GameplayManager* gm = Flow();
    // Without either manager the answer is an object with no entries, so a script must not expect
    // the three keys in another scene.
    if (!spawn || !gm) return out;
    auto entry = [](int count, const platform::ObjectRef<platform::Image>& overlay,
                    const platform::ObjectRef<platform::Button>& button) {
        const platform::Image* image = overlay.Get();
        // The fill counts only while the overlay is visible: a hidden overlay still holding 0.4
        // reports a cool-down of 0.
        const bool shown = image && image->Object().ActiveInHierarchy();
        return platform::JsonValue::MakeObject()
            .Set("count", count)
            .Set("coolDown", shown ? image->fillAmount : 0.0f)
            .Set("interactable", button && button->interactable);
    };
    out.Set("bomb",
            entry(Wallet::Count(Wallet::PowerUp::BOMB), spawn->coldDownBomb, spawn->bombButton));
    out.Set("heart",
            entry(Wallet::Count(Wallet::PowerUp::HEART), spawn->coldDownHeart, spawn->heartButton));
    out.Set("tornado", entry(Wallet::Count(Wallet::PowerUp::TORNADO), spawn->coldDownTornado,
                             spawn->tornadoButton));
    return out;
}

platform::JsonValue GameProbe::Wave() {
    CubeSpawnController* spawn = Spawner();
    const bool arcade = GameConstants::gameMode() == GameConstants::GAME_MODE::ARCADE;
    const CubeSpawnController::CoolDown countdown =
        spawn ? spawn->WaveCountdown() : CubeSpawnController::CoolDown{};
    // A countdown reported by the controller counts only in arcade mode; in the other modes it
    // reads as not running, with 0 seconds left.
    const bool running = arcade && countdown.running;
    // With a length of 30 and 12.5 elapsed, 17.5 remains; at 30.2 elapsed the result is held at 0
    // instead of -0.2.
    const float left = std::max(0.0f, countdown.length - countdown.elapsed);
    return platform::JsonValue::MakeObject()
        .Set("number", Scores() ? Scores()->wave : 0)
        .Set("countdown", running ? left : 0.0f)
        .Set("running", running);
}

void GameProbe::Fill(platform::JsonValue& state) {
    const std::string mode = ModeName();
    // ModeName returns text in both cases, so the three names are tested here to send a known mode
    // as a string and an unknown one as a JSON number.
    const bool named = mode == "NORMAL" || mode == "ARCADE" || mode == "TOURNAMENT";
    state
        .Set("mode",
             named ? platform::JsonValue(mode)
                   : platform::JsonValue(platform::PlayerPrefs::GetInt(GamePrefs::GAME_MODE, 0)))
        .Set("score", Score())
        .Set("best", Best())
        .Set("coins", Coins())
        .Set("elapsed", ElapsedText())
        .Set("gameOver", IsGameOver());
    auto launch = LaunchCube();
    // The key is set even when no cube waits, then with a default-constructed value.
    state.Set("launch", launch ? ToJson(*launch) : platform::JsonValue());
    platform::JsonValue cubes = platform::JsonValue::MakeArray();
    for (const auto& c : BoardCubes()) cubes.Push(ToJson(c));
    state.Set("cubes", std::move(cubes));
    FrontProbe::Fill(state);
    state.Set("powerUps", PowerUps());
    state.Set("wave", Wave());
    state.Set("chain", Spawner() ? Spawner()->ChainMergeCubes() : 0);
    ServicesProbe::Fill(state);
}

}  // namespace game
