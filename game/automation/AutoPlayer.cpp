// The bot's loop: wait for a cube, aim, drag, release, watch, restart on game over.
#include "game/automation/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/automation/GameProbe.h"
#include "game/automation/SceneManagers.h"
#include "game/board/Cube.h"
#include "game/play/GameplayManager.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/JsonValue.h"

namespace game {

namespace {
/// A cube that does not come within this time means the scene is not playable.
constexpr double LAUNCH_WAIT_SECONDS = 10;
/// Frames the finger spends on the way, as a quick swipe.
constexpr int DRAG_FRAMES = 3;
/// The game-over panel pops up before its buttons can be tapped; the bot looks at it this many
/// frames before each of its taps.
constexpr int PANEL_FRAMES = 30;
constexpr int TAP_ATTEMPTS = 2;

using automation::Flow;
using automation::Spawner;

}  // namespace

std::string AutoplaySummary::ToJson() const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "{\"throws\":%d,\"merges\":%d,\"score\":%d,\"best\":%d,\"highest\":%d,"
                  "\"games\":%d,\"cubes\":%d,\"gameSeconds\":%.2f}",
                  throws, merges, score, best, highest, games, cubes, gameSeconds);
    return line;
}

AutoPlayer::AutoPlayer(platform::Engine& engine, platform::ScriptedInput& input, std::uint32_t seed)
    : engine_(engine), input_(input), random_(seed) {}

void AutoPlayer::Frame() {
    engine_.RunFrames(1);
    // Every merge scores its new value; merges that land in the same frame count once.
    int score = GameProbe::Score();
    if (score > lastScore_) summary_.merges++;
    lastScore_ = score;
    summary_.highest = std::max(summary_.highest, GameProbe::HighestValue());
    if (afterFrame) afterFrame();
}

bool AutoPlayer::BoardIsSettled() const {
    if (!Spawner()) return true;
    const platform::SceneObject* waiting = GameProbe::LaunchCubeObject();
    for (const auto& ref : Spawner()->BoardCubes()) {
        platform::SceneObject* cube = ref.Get();
        // The waiting cube is held on the launch point, so it never comes to rest by itself.
        if (!cube || cube == waiting || !cube->ActiveInHierarchy()) continue;
        auto* body = cube->GetBehaviour<platform::RigidBody>();
        if (body && !body->IsSleeping()) return false;
    }
    return true;
}

bool AutoPlayer::WaitForLaunchCube() {
    const double waitingSince = engine_.GetTime().time;
    double until = waitingSince + LAUNCH_WAIT_SECONDS;
    while (engine_.GetTime().time < until && !engine_.QuitRequested()) {
        if (GameProbe::IsGameOver()) {
            if (!restartAfterGameOver) return false;
            Restart();
        }
        if (platform::SceneObject* cube = GameProbe::LaunchCubeObject()) {
            // Wait until it has settled on the launch point and can be picked.
            Cube* c = cube->GetBehaviour<Cube>();
            // Like a player, the bot lets the board come to rest before it aims, but not for ever.
            bool patient = engine_.GetTime().time < waitingSince + settleSeconds;
            if (c && !c->IsShooted() && (BoardIsSettled() || !patient)) return true;
        }
        Frame();
    }
    return false;
}

float AutoPlayer::ChooseTargetX() {
    auto launch = GameProbe::LaunchCube();
    if (launch && launch->type == Cube::Type::NORMAL) {
        // The nearest equal cube ahead of the launch point.
        const CubeView* best = nullptr;
        auto board = GameProbe::BoardCubes();
        for (const auto& c : board) {
            if (c.type != Cube::Type::NORMAL || c.value != launch->value) continue;
            if (c.position.z <= launch->position.z + 1.0f) continue;
            if (!best || c.position.z < best->position.z) best = &c;
        }
        if (best) return std::clamp(best->position.x, -Cube::DRAG_LIMIT_X, Cube::DRAG_LIMIT_X);
    }
    return random_.Range(-Cube::DRAG_LIMIT_X, Cube::DRAG_LIMIT_X);
}

void AutoPlayer::Throw(float targetX) {
    platform::Camera* camera = platform::Camera::Main();
    platform::SceneObject* cube = GameProbe::LaunchCubeObject();
    if (!camera || !cube) return;
    platform::Vec3 from = cube->GetTransform().Position();
    platform::Vec3 start = camera->WorldToScreenPoint(from);
    platform::Vec3 end = camera->WorldToScreenPoint({targetX, from.y, from.z});
    auto touch = [&](platform::TouchPhase phase, float x) {
        input_.Queue({0, phase, {x, start.y}});
        Frame();
    };
    touch(platform::TouchPhase::Began, start.x);
    for (int i = 1; i <= DRAG_FRAMES; ++i)
        touch(platform::TouchPhase::Moved, start.x + (end.x - start.x) * float(i) / DRAG_FRAMES);
    touch(platform::TouchPhase::Ended, end.x);
    summary_.throws++;
}

bool AutoPlayer::TapButton(platform::Button* button) {
    if (!button || !button->interactable || !button->IsActiveAndEnabled()) return false;
    // Where the layout places the button this frame, as the touches are tested against it.
    const int w = platform::Screen::Width(), h = platform::Screen::Height();
    std::optional<platform::Vec2> at;
    for (const platform::UiElement& e : platform::UiLayout::Collect(engine_.GetScene(), w, h))
        if (&e.rect->Object() == &button->Object()) at = e.place.rect.Center();
    if (!at) return false;
    input_.Queue({0, platform::TouchPhase::Began, *at});
    Frame();
    input_.Queue({0, platform::TouchPhase::Ended, *at});
    Frame();
    return platform::Fade::IsFading();
}

void AutoPlayer::Restart() {
    if (!Flow()) return;
    // A game that ends under a fade (the scene's opening one) is restarted once the fade is
    // over: the panel's button takes no tap beneath it, and a restart made of no tap would be
    // counted and then made again.
    WaitOutFade();
    if (!Flow() || !GameProbe::IsGameOver()) return;
    summary_.games++;
    if (newFieldEvery > 0 && summary_.games % newFieldEvery == 0) {
        // The board goes with the old field and the score starts again; the scene stays.
        Flow()->OnClickSpawnField();
        lastScore_ = 0;
        const double until = engine_.GetTime().time + LAUNCH_WAIT_SECONDS;
        while (Flow() && Flow()->IsChangingField() && engine_.GetTime().time < until &&
               !engine_.QuitRequested())
            Frame();
        return;
    }
    // The bot taps the panel's restart button as a player does, once the panel has popped up,
    // so the restart is the game's own input and a recording of the session holds it. A button
    // it cannot tap (a reward window in front) is clicked by name, as the drive protocol clicks,
    // and a recording keeps that click.
    for (int attempt = 0; attempt < TAP_ATTEMPTS && !platform::Fade::IsFading(); ++attempt) {
        for (int i = 0; i < PANEL_FRAMES && !engine_.QuitRequested(); ++i) Frame();
        if (Flow()) TapButton(Flow()->restartButton.Get());
    }
    if (!platform::Fade::IsFading() && Flow()) {
        platform::Button* button = Flow()->restartButton.Get();
        if (button && button->Click())
            platform::RecordAction(platform::JsonValue::MakeObject()
                                       .Set("op", "click")
                                       .Set("name", button->Object().Name())
                                       .Dump());
        else
            Flow()->OnClickRestart();
    }
    // The reload happens at the end of a frame once the fade has covered the screen; the new
    // scene starts before its first update.
    lastScore_ = 0;
    WaitOutFade();
    for (int i = 0; i < 3; ++i) Frame();
}

void AutoPlayer::WaitOutFade() {
    const double until = engine_.GetTime().time + LAUNCH_WAIT_SECONDS;
    while (platform::Fade::IsFading() && engine_.GetTime().time < until && !engine_.QuitRequested())
        Frame();
}

AutoplaySummary AutoPlayer::Play(int throws) {
    summary_ = {};
    summary_.games = 1;
    double start = engine_.GetTime().time;
    while (summary_.throws < throws && !engine_.QuitRequested()) {
        if (!WaitForLaunchCube()) break;
        std::optional<float> x = aim ? aim() : std::nullopt;
        Throw(x ? *x : ChooseTargetX());
    }
    // Let the last throw play out before reading the board.
    for (int i = 0; i < 120 && !engine_.QuitRequested(); ++i) Frame();
    summary_.score = GameProbe::Score();
    summary_.best = GameProbe::Best();
    summary_.cubes = static_cast<int>(GameProbe::BoardCubes().size());
    summary_.gameSeconds = engine_.GetTime().time - start;
    return summary_;
}

}  // namespace game
