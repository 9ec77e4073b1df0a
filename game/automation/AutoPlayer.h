// A bot that plays the gameplay scene through the same touches a player makes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Random.h"

namespace platform {
class Button;
class Engine;
class ScriptedInput;
}  // namespace platform

namespace game {

/// What a bot session did.
struct AutoplaySummary {
    int throws = 0;
    /// Frames in which a merge scored (merges landing in the same frame count once).
    int merges = 0;
    /// Score and best of the last game.
    int score = 0;
    int best = 0;
    /// Highest value reached in any game of the session.
    int highest = 0;
    /// Games played, the running one included.
    int games = 0;
    /// Cubes on the board at the end.
    int cubes = 0;
    /// Seconds of game time the session took.
    double gameSeconds = 0;

    /// One JSON line.
    std::string ToJson() const;
};

/// Throws cubes by touch once the board has come to rest: it aims at a board cube of the launch
/// cube's value that lies ahead, else at a random x, and restarts after a game over. Its own random
/// source (seeded) keeps the game's draws the same as a player's.
class AutoPlayer {
public:
    AutoPlayer(platform::Engine& engine, platform::ScriptedInput& input, std::uint32_t seed);

    /// Plays until `throws` cubes have been thrown (or the engine quits).
    AutoplaySummary Play(int throws);

    /// Starts a new game after a game over (the default); when off, Play returns at game over
    /// with the panel up.
    bool restartAfterGameOver = true;
    /// Every n-th game over asks for a new field instead of a new game; 0 never does.
    int newFieldEvery = 0;
    /// Runs after every frame the bot plays: the checks of a long session.
    std::function<void()> afterFrame;
    /// Where to throw the waiting cube; when unset (or empty) the bot's own choice above.
    std::function<std::optional<float>()> aim;
    /// Longest wait, in seconds of game time, for the board to come to rest before a throw.
    double settleSeconds = 2.5;

private:
    /// Runs one frame and counts the merges it made.
    void Frame();
    /// Runs frames until a cube waits on the launch point; false when none comes.
    bool WaitForLaunchCube();
    /// Every board cube at rest.
    bool BoardIsSettled() const;
    float ChooseTargetX();
    void Throw(float targetX);
    void Restart();
    /// Runs frames while a fade covers the screen, for at most the launch wait.
    void WaitOutFade();
    /// Taps the middle of `button` on screen; true when that started a scene change.
    bool TapButton(platform::Button* button);

    platform::Engine& engine_;
    platform::ScriptedInput& input_;
    platform::RandomSource random_;
    AutoplaySummary summary_;
    int lastScore_ = 0;
};

}  // namespace game
