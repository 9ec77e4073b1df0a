// What the running game shows, read for automation (the drive protocol's state, the bot).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/board/Cube.h"
#include "platform/engine/Math.h"

namespace platform {
class JsonValue;
class SceneObject;
}  // namespace platform

namespace game {

/// A cube as a script sees it.
struct CubeView {
    int value = 0;
    Cube::Type type = Cube::Type::NORMAL;
    Cube::HEAVY_TYPE heavyType = Cube::HEAVY_TYPE::NONE;
    /// Hits a heavy cube can still take; 0 for the others.
    int hitsLeft = 0;
    platform::Vec3 position{};
    platform::Quat rotation{};
    /// The same number for as long as the cube stays on the board (Cube::CubeId).
    int id = 0;
    /// World units per second; zero when the cube has no body.
    platform::Vec3 velocity{};
    /// Its dashed aim line is shown.
    bool aimLine = false;
};

/// Reads the gameplay scene through the managers' `instance` fields; every read is safe when a
/// manager is missing (another scene is running).
class GameProbe {
public:
    /// The stored mode by name; a stored number that names no mode is given as that number.
    static std::string ModeName();
    static int Score();
    /// The best score of the mode being played.
    static int Best();
    static int Coins();
    static std::string ElapsedText();
    static bool IsGameOver();
    /// The cube waiting on the launch point, when it is there and not yet thrown.
    static std::optional<CubeView> LaunchCube();
    static platform::SceneObject* LaunchCubeObject();
    /// The board list, in its order.
    static std::vector<CubeView> BoardCubes();
    /// The highest value reached in this scene (0 outside the gameplay scene).
    static int HighestValue();

    static CubeView View(platform::SceneObject& cube);
    /// Each power-up's count, cool-down fill (0 when none runs) and whether its button takes a
    /// press: {"bomb":{"count","coolDown","interactable"},"heart":...,"tornado":...}.
    static platform::JsonValue PowerUps();
    /// The arcade wave: {"number","countdown" (seconds until the next wave falls due while the
    /// countdown runs),"running"}.
    static platform::JsonValue Wave();
    /// Fills the drive protocol's state answer.
    static void Fill(platform::JsonValue& state);
};

}  // namespace game
