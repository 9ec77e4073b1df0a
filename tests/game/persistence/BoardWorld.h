// The gameplay scene on a data folder the test chooses, so a board saved by one game can be
// picked up by the next, as when a player quits and starts again.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/persistence/StorageManager.h"
#include "game/rules/GamePrefs.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/MainScene.h"
#include "tests/support/TestWorld.h"

namespace board_file_test {

/// One game on `dataDir`. `resume` clears "first_time" first, so the scene reads the board file
/// instead of building a starting pattern; `prefs` may set more keys before the scene loads.
class BoardWorld {
public:
    BoardWorld(const std::string& dataDir, bool resume,
               const std::function<void(platform::PreferenceStore&)>& prefs = {})
        : world(Options(dataDir)) {
        if (resume) world.Engine().GetPrefs().Set(game::GamePrefs::FIRST_TIME, 0);
        if (prefs) prefs(world.Engine().GetPrefs());
        world.Engine().RegisterScene("Main", scenes::BuildMainScene);
        world.Load("Main");
        world.Frames(1);
    }

    game::CubeSpawnController& Spawn() { return *game::CubeSpawnController::instance; }
    game::StorageManager& Storage() { return *game::StorageManager::instance; }

    /// Taps the waiting cube `n` times, a second apart, as a player throwing straight ahead;
    /// how many cubes were thrown (a throw brings the next cube, and each next cube saves).
    int Throw(int n) {
        int thrown = 0;
        for (int i = 0; i < n; ++i) {
            platform::SceneObject* cube = Spawn().TempCube().Get();
            if (!cube) break;
            const platform::Vec3 s =
                platform::Camera::Main()->WorldToScreenPoint(cube->GetTransform().Position());
            world.Touch(platform::TouchPhase::Began, {s.x, s.y});
            world.Touch(platform::TouchPhase::Ended, {s.x, s.y});
            world.Seconds(1);
            thrown += Spawn().TempCube().Get() != cube;
        }
        return thrown;
    }

    testing_support::TestWorld world;

private:
    static testing_support::TestWorld::Options Options(const std::string& dataDir) {
        testing_support::TestWorld::Options o;
        o.dataDir = dataDir;
        return o;
    }
};

/// The file as it is once the running game's saves, which go to the disk off its thread, are
/// all written.
inline std::string ReadFile(const std::string& path) {
    if (game::StorageManager* storage = game::StorageManager::instance.Get())
        storage->FinishWrites();
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace board_file_test
