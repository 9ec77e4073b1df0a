// A headless "Main" scene with the field, the pool and the gameplay managers, for the spawn and
// game-flow tests.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/board/Cube.h"
#include "game/board/GameoverLine.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TimeManager.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/spawn/PatternManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/MainGameplay.h"
#include "scenes/MainScene.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

/// The gameplay scene as the game builds it, plus an empty "Start" scene to go home to.
class GameplayWorld {
public:
    /// `prefs` runs on the preference store before the scene is loaded. Without
    /// `startingPatterns` the scene has none to build, so a test starts from an empty board (and
    /// a field change leaves one) unless it lays one out.
    explicit GameplayWorld(const std::function<void(platform::PreferenceStore&)>& prefs = {},
                           bool startingPatterns = false) {
        if (prefs) prefs(world.Engine().GetPrefs());
        world.Engine().RegisterScene("Main", scenes::BuildMainScene);
        world.Engine().RegisterScene("Start",
                                     [](platform::Scene& s) { s.CreateObject("StartScreen"); });
        world.Load("Main");
        if (!startingPatterns)
            if (auto* patterns = world.Scene().FindBehaviour<game::PatternManager>())
                patterns->patterns.clear();
        // Scene start: the managers start the game and place the first launch cube.
        world.Frames(1);
    }

    game::CubeSpawnController& Spawn() { return *game::CubeSpawnController::instance; }
    game::GameplayManager& Gameplay() { return *game::GameplayManager::instance; }
    game::ScoreManager& Score() { return *game::ScoreManager::instance; }
    platform::PreferenceStore& Prefs() { return world.Engine().GetPrefs(); }

    game::TimeManager& Timer() { return *world.Scene().FindBehaviour<game::TimeManager>(); }

    /// The active object with that name (panel texts, buttons).
    platform::SceneObject& Named(const std::string& name) {
        platform::SceneObject* o = world.Scene().FindIncludingInactive(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    std::string TextOf(const std::string& name) {
        return Named(name).GetBehaviour<platform::Text>()->text;
    }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    /// Clicks a button as a finger would; false when it is hidden or not interactable.
    bool Click(const std::string& name) {
        platform::SceneObject* o = world.Scene().Find(name);
        return o && o->GetBehaviour<platform::Button>()->Click();
    }

    game::Cube* LaunchCube() {
        platform::SceneObject* o = Spawn().TempCube().Get();
        return o ? o->GetBehaviour<game::Cube>() : nullptr;
    }

    /// Every game-over line in the scene: one per field that exists.
    std::size_t FieldCount() {
        return world.Scene().FindBehaviours<game::GameoverLine>(true).size();
    }

    TestWorld world;
};

}  // namespace testing_support
