// The start scene "Start": the title screen between the splash and the game.
#pragma once

#include <string>

namespace platform {
class Scene;
}

namespace scenes {

/// Object names of the start screen's controls, for whoever clicks them by name.
namespace start {
inline constexpr const char* NORMAL_BUTTON = "NormalButton";
inline constexpr const char* ARCADE_BUTTON = "ArcadeButton";
inline constexpr const char* SKINS_BUTTON = "SkinsButton";
inline constexpr const char* STORE_BUTTON = "StoreButton";
inline constexpr const char* LINK_BUTTON = "LinkButton";
inline constexpr const char* MUSIC_TOGGLE = "MusicToggle";
/// The master switch: every sound on or off, stored under "sounds".
inline constexpr const char* MASTER_SOUND_BUTTON = "SoundButton";
inline constexpr const char* ACHIEVEMENTS_BUTTON = "AchievementsButton";
inline constexpr const char* LEADERBOARD_BUTTON = "LeaderboardButton";
inline constexpr const char* SOUND_TOGGLE = "SoundToggle";
inline constexpr const char* BEST_TEXT = "StartBestText";
inline constexpr const char* SPAWN_POINTS = "RainSpawnPoints";
}  // namespace start

/// The address the link button opens: "start_link" of the packaged "Config/Links"; empty when
/// it is not there.
std::string StartLinkAddress();

void BuildStartScene(platform::Scene& scene);

}  // namespace scenes
