// The weekly tournament: its window, count-down, target cube and rewards.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game {

class TournamentElement;

/// The tournament behaviour of the running scene. Every decision is taken again when a scene
/// that holds it starts; what outlives the scene is in the preference store. The spawn
/// controller reports the target cube through `instance`.
class TournamentManager : public platform::Behaviour {
public:
    static platform::Instance<TournamentManager> instance;

    platform::ObjectRef<TournamentElement> tournamentElement;
    platform::ObjectRef<platform::Text> timerText;
    platform::ObjectRef<platform::SceneObject> iconTournament;

    /// The end of the window, fixed when the count-down starts.
    platform::LocalDateTime datevalue1;
    /// The local time of the latest tick.
    platform::LocalDateTime datevalue2;
    /// Seconds left at the latest tick.
    std::int64_t timeDifference = 0;
    /// The latest count-down text, "HH:mm:ss".
    std::string time;

    /// Registers `instance` and runs the schedule check.
    void Start() override;
    /// While a tournament runs and the invitation is not up, the panel says how long is left.
    void Update() override;
    /// A result still waiting on its panel is paid when the scene ends.
    void OnDestroy() override;

    /// The schedule check: hides the icon, timer and finish button, schedules the reminder on
    /// the phone, clears last week's finish flag from Sunday to Thursday, and starts the
    /// count-down while the window is open or a tournament is running.
    void InitCountDown();
    /// Shows the icon, fixes the end of the window and starts the one-second count-down.
    void StartTournamentInit();
    /// One tick: the time left, and the loss path once 3 s or less are left.
    void CountDown();
    /// The icon's control: fills the panel with the invitation, or hides the join button while a
    /// tournament runs.
    void Show();
    /// The join button: starts a tournament on a cleared board behind a red fade.
    void StartTournament();
    void TournamentActive(bool active);
    /// The target cube was made while a tournament runs: ends it as won.
    void Win();
    void Loose();
    /// Shows the result and arms its payment, which the close or finish button collects once.
    void EndGame(const std::string& text, int reward);
    /// Pays the armed reward, if any, and disarms it.
    void CollectReward();
    /// The reward waiting for the player to close the result; 0 when none.
    int PendingReward() const { return pendingReward_; }
    bool IsCountingDown() const;

    /// "262,144": digits grouped by thousands with commas, whatever the device's locale.
    static std::string Grouped(std::int64_t value);
    /// The invitation text of the panel.
    static std::string InvitationText();
    /// Whether the weekly window is open at local time `t`: Friday 12:00:00 up to, not
    /// including, Saturday 12:00:00.
    static bool IsWindowOpen(const platform::LocalDateTime& t);
    /// "HH:mm:ss" of a time left, whole days dropped.
    static std::string FormatTimeLeft(std::int64_t seconds);

private:
    int pendingReward_ = 0;
};

}  // namespace game
