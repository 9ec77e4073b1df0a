// Achievements and the leaderboard of the game-services client.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace game {

/// Reports unlocked achievements and the normal mode's best score, and keeps the persistent
/// counts of the counted achievements.
class ArchivmentManager : public platform::Behaviour {
public:
    static platform::Instance<ArchivmentManager> instance;

    // Identifiers issued by the game-services console; the counter fields are preference keys.
    static inline const std::string CUBE_512 = "achievement_cube_512";
    static inline const std::string CUBE_1024 = "achievement_cube_1024";
    static inline const std::string CUBE_2048 = "achievement_cube_2048";
    static inline const std::string CUBE_4096 = "achievement_cube_4096";
    static inline const std::string CUBE_8192 = "achievement_cube_8192";
    static inline const std::string CUBE_16934 = "achievement_cube_16384";
    static inline const std::string BOMBERMAN = "achievement_bomberman";
    static inline const std::string BOMBERMAN_COUNTER = "bomberman_counter";
    static constexpr int BOMBERMAN_COUNTER_LIMIT = 20;
    static inline const std::string KILLER = "achievement_killer";
    static constexpr int KILLER_LIMIT = 3;
    static inline const std::string WIZARD = "achievement_wizard";
    static constexpr int WIZARD_LIMIT = 3;
    static inline const std::string BROKEN_HEART = "achievement_broken_heart";
    /// The key ends in a blank; it is a different key from the same text without it.
    static inline const std::string BROKEN_COUNTER = "broken_heart_counter ";
    static constexpr int BROKEN_COUNTER_LIMIT = 20;
    static inline const std::string WAVE_MASTER = "achievement_wave_master";
    static inline const std::string CARPENTER = "achievement_carpenter";
    static inline const std::string CARPENTER_COUNTER = "carpenter_counter";
    static constexpr int CARPENTER_LIMIT = 20;
    static inline const std::string HIGH_SCORE = "leaderboard_high_score";

    void Start() override;

    /// After a merge into `value`: reports the cube achievement of that value, if it has one.
    void CubeCheckValue(int value);
    /// Counts one event under the preference `counter`; past `limit` the achievement is reported.
    void Counters(const std::string& ID, const std::string& counter, int limit);
    /// Reports the achievement as complete (on the phone).
    void DisplayAchivment(const std::string& ID);
    /// Posts a new best score of the normal mode to the leaderboard (on the phone).
    void SetHighScore(int score);
};

}  // namespace game
