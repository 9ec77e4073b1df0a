// Names of the preference keys, and flags kept in integer preferences.
#pragma once

#include <string_view>

namespace game {

/// Every key the game writes under a fixed name. Skin flags are keyed by their catalogue text
/// and are not listed here. Flags are stored as 1 or 0 and read as true when non-zero.
class GamePrefs {
public:
    static constexpr const char* GAME_MODE = "game_mode";
    static constexpr const char* HIGHSCORE = "highscore";
    static constexpr const char* HIGHSCORE_ARCADE = "highscore_arcade";
    static constexpr const char* HIGHSCORE_TOURNAMENT = "highscore_tournament";
    static constexpr const char* SOUND = "sounds";
    static constexpr const char* FIRST_TIME = "first_time";
    static constexpr const char* AUDIO_SOUND = "audio_sound";
    static constexpr const char* AUDIO_MUSIC = "audio_music";
    static constexpr const char* COUNTER_BOMB = "counter_bomb";
    static constexpr const char* COUNTER_HEARTH = "counter_heart";
    static constexpr const char* COUNTER_TORNADO = "counter_tornado";
    static constexpr const char* COINS = "coins";
    static constexpr const char* ONE_TIME_RATE = "one_time_rate";
    static constexpr const char* CHEESE_SKIN = "cheese";
    static constexpr const char* TOURNAMENT_START = "tournament_start";
    static constexpr const char* TOURNAMENT_FINISH = "tournament_finish";

    /// True when the integer stored under `pref` is non-zero; an absent key reads as
    /// `defaultValue`.
    static bool GetBool(std::string_view pref, bool defaultValue);
    /// Stores 1 or 0, written at once.
    static void SetBool(std::string_view pref, bool value);
};

}  // namespace game
