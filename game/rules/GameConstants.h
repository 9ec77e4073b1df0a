// Tuning numbers of play, the game modes, and the few values every scene reads from the store.
#pragma once

#include <cstdint>

#include "platform/engine/PerEngine.h"

namespace game {

/// The numbers all behaviours agree on. The four throw and merge values are mutable and kept by
/// the running engine, so the tuning panel's changes carry over scene changes but not into
/// another game; they are never persisted, so each launch starts from the values below.
/// Everything else is fixed at build time.
class GameConstants {
    // What a new engine starts the four tuning values from, and ResetTuning returns them to.
    static constexpr float LAUNCH_FORWARD_FORCE = 45.0f;
    static constexpr float LAUNCH_UP_FORCE = 13.0f;
    static constexpr float LAUNCH_PUSH_FORCE = 5.0f;
    static constexpr float LAUNCH_TIME_TO_PUSH = 0.25f;

public:
    /// Stored in the preference store as its 32-bit value. Any stored integer reads back
    /// unchanged (readers test it themselves).
    enum class GAME_MODE : std::int32_t { NORMAL = 0, ARCADE = 1, TOURNAMENT = 2 };

    static constexpr std::int32_t COUNTER_DEFAULT_BOMB = 3;
    static constexpr std::int32_t COUNTER_DEFAULT_TORNADO = 2;
    static constexpr std::int32_t COUNTER_DEFAULT_HEARTH = 3;

    /// World units per second along the forward axis; also the divisor of contact-sound volume.
    static inline platform::PerEngine<float> FORWARD_FORCE_STRENGTH_FOR_CUBE{LAUNCH_FORWARD_FORCE};
    /// Upward speed of the cube that survives a merge.
    static inline platform::PerEngine<float> UP_FORCE_STRENGTH_FOR_CUBE{LAUNCH_UP_FORCE};
    /// Forward speed that replaces the merge lift after TIME_TO_PUSH.
    static inline platform::PerEngine<float> PUSH_FORCE_STRENGTH_FOR_CUBE{LAUNCH_PUSH_FORCE};
    /// Seconds between a merged cube's lift and its forward push.
    static inline platform::PerEngine<float> TIME_TO_PUSH{LAUNCH_TIME_TO_PUSH};

    static constexpr float PUSH_FORCE_STRENGTH_FOR_CUBE_TORNADO = 10.0f;
    static constexpr float DISTANCE_FLYUP = 6.0f;

    static constexpr std::int32_t COUNT_TO_BROKEN_WOOD = 5;
    static constexpr std::int32_t COUNT_TO_BROKEN_IRON = 10;
    static constexpr std::int32_t COUNT_TO_BROKEN_ROCK = 15;

    /// Exclusive upper bounds of integer draws starting at 1.
    static constexpr std::int32_t SPAWN_SPECIAL = 5;
    static constexpr std::int32_t SPAWN_START_SCENE = 20;

    /// Seconds.
    static constexpr std::int32_t TIME_TO_ADD_WAVETIME = 1;
    static constexpr std::int32_t LIMIT_WAVETIME = 40;

    static constexpr std::int32_t LIMIT_POINTS_RATE = 128;
    static constexpr std::int32_t LIMIT_POINTS_ADVERTISING = 250;

    /// Heavy-cube thresholds out of PERCENET_TO_LIMIT. Kept by the running engine like the four
    /// values above, so a balancing run can try other odds; the game itself never changes them.
    static inline platform::PerEngine<float> PERCENET_TO_HEAVY_LEVEL_1{50.0f};
    static inline platform::PerEngine<float> PERCENET_TO_HEAVY_LEVEL_2{60.0f};
    static inline platform::PerEngine<float> PERCENET_TO_HEAVY_LEVEL_3{70.0f};
    static inline platform::PerEngine<float> PERCENET_TO_HEAVY_LEVEL_4{80.0f};
    static constexpr float PERCENET_TO_LIMIT = 1000.0f;

    /// Seconds.
    static constexpr float TIME_TO_SHOW_WINDOW_ADVERTINSING = 45.0f;

    static constexpr std::int32_t HOURS_TO_SEND_NOTIFICATION = 12;
    static constexpr std::int32_t DAY_LIMIT_TO_SEND_NOTIFICATION = 7;

    /// Sunday = 0.
    static constexpr std::int32_t DAY_OF_WEEK_FOR_TOURNAMENT = 5;
    /// Local hour, 0 to 23.
    static constexpr std::int32_t HOUR_FOR_TOURNAMENT = 12;
    /// Hours.
    static constexpr std::int32_t DURATION_TIME_TOURNAMENT = 24;
    static constexpr std::int32_t POINTS_WIN_TOURNAMENT = 262144;
    static constexpr std::int32_t REWARD_COINS_TOURNAMENT = 2000;
    static constexpr std::int32_t LOOSE_REWARD_COINS_TOURNAMENT = 100;

    static constexpr std::int32_t CUBES_LIMIT_SPAWN = 40;

    /// Restores the running engine's four tuning-panel values to their launch values (what a new
    /// engine starts from).
    static void ResetTuning();

    /// Degrees per second: a fresh integer draw from 200 to 299 on every call, through the
    /// engine's random source.
    static float DrawTornadoTorque();
    /// Seconds: a fresh float draw from 0.5 to 1.0, both ends included.
    static float DrawAdvertisingLoadSeconds();

    /// The mode the player picked last, read and written straight through the current engine's
    /// preference store, never cached.
    static GAME_MODE gameMode();
    static void gameMode(GAME_MODE value);
};

}  // namespace game
