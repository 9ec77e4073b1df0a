// Achievements and the leaderboard of the game-services client.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
}

namespace game {

class SoundManager;

/// Reports unlocked achievements and the normal mode's best score, and keeps the persistent
/// counts of the counted achievements.
class ArchivmentManager : public platform::Behaviour {
public:
    static platform::Instance<ArchivmentManager> instance;

    // The achievements by the game's own names; the services' configuration gives each name the
    // identifier its console issued. The counter fields are preference keys.
    static inline const std::string CUBE_512 = "CUBE_512";
    static inline const std::string CUBE_1024 = "CUBE_1024";
    static inline const std::string CUBE_2048 = "CUBE_2048";
    static inline const std::string CUBE_4096 = "CUBE_4096";
    static inline const std::string CUBE_8192 = "CUBE_8192";
    /// Unlocked by a cube of 16384, the power of two after 8192.
    static inline const std::string CUBE_16934 = "CUBE_16934";
    static constexpr int CUBE_16934_VALUE = 16384;
    static inline const std::string BOMBERMAN = "BOMBERMAN";
    static inline const std::string BOMBERMAN_COUNTER = "bomberman_counter";
    static constexpr int BOMBERMAN_COUNTER_LIMIT = 20;
    static inline const std::string KILLER = "KILLER";
    static constexpr int KILLER_LIMIT = 3;
    /// A longer chain than KILLER's, so that both can be earned.
    static inline const std::string WIZARD = "WIZARD";
    static constexpr int WIZARD_LIMIT = 5;
    static inline const std::string BROKEN_HEART = "BROKEN_HEART";
    /// The key ends in a blank; it is a different key from the same text without it.
    static inline const std::string BROKEN_COUNTER = "broken_heart_counter ";
    static constexpr int BROKEN_COUNTER_LIMIT = 20;
    static inline const std::string WAVE_MASTER = "WAVE_MASTER";
    static inline const std::string CARPENTER = "CARPENTER";
    static inline const std::string CARPENTER_COUNTER = "carpenter_counter";
    static constexpr int CARPENTER_LIMIT = 20;
    /// The leaderboard of the normal mode's best score.
    static inline const std::string HIGH_SCORE = "HIGH_SCORE";

    /// Hides the `screenButtons` where the client has no screens to open.
    void Start() override;
    /// The P key reports the 2048 achievement, a shortcut for trying the client out.
    void Update() override;

    /// After a merge into `value`: reports the cube achievement of that value, if it has one.
    void CubeCheckValue(int value);
    /// Counts one event under the preference `counter`; past `limit` the achievement is reported.
    void Counters(const std::string& ID, const std::string& counter, int limit);
    /// Reports the achievement as complete (on the phone), and the first time in the scene that
    /// it is reached, plays the unlock sound (everywhere: the player has reached it either way).
    void DisplayAchivment(const std::string& ID);
    /// Posts a new best score of the normal mode to the leaderboard (on the phone).
    void SetHighScore(int score);
    /// Reports the achievement only when the player is signed in.
    void UnlockAchievement(const std::string& ID);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();

    /// Scene-set: plays the unlock sound.
    platform::ObjectRef<SoundManager> SoundManagerRef;
    /// Scene-set: the controls that open the client's screens.
    std::vector<platform::ObjectRef<platform::SceneObject>> screenButtons;

private:
    /// Progress 100 for the achievement named `ID`, under its configured identifier.
    void Report(const std::string& ID);

    /// The achievements whose sound has played in this scene.
    std::set<std::string> announced_;
};

}  // namespace game
