// The weekly tournament window, its count-down, and the result with its one payment.
#include "game/tournament/TournamentManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/persistence/StorageManager.h"
#include "game/play/ScoreManager.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GameScenes.h"
#include "game/rules/TournamentState.h"
#include "game/rules/Wallet.h"
#include "game/services/NotificationManager.h"
#include "game/tournament/TournamentElement.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"

namespace game {

// Runs the tournament from its count-down to the payment of its result. Start leads to
// InitCountDown, which begins a tick every second when the window is open or the player has
// already joined. The tick ends in Loose when time runs out, and Win is the other way out; both go
// through EndGame, which clears the joined mark, shows the result and leaves a reward pending
// until CollectReward pays it. The joined and finished marks are kept in TournamentState, while
// the end time and the pending reward belong to this object.
platform::Instance<TournamentManager> TournamentManager::instance;

namespace {

// The key shared by InvokeRepeating, CancelInvoke and IsInvoking; a different string in one of
// them would miss the running tick.
constexpr const char* COUNT_DOWN = "CountDown";
constexpr platform::Color RED{1, 0, 0, 1};

void SetShown(platform::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

template <class T>
platform::SceneObject* ObjectOf(const platform::ObjectRef<T>& ref) {
    T* t = ref.Get();
    return t ? &t->Object() : nullptr;
}

/// Today's date at the tournament hour.
platform::LocalDateTime AtTournamentHour(const platform::LocalDateTime& t) {
    platform::LocalDateTime e = t;
    e.hour = GameConstants::HOUR_FOR_TOURNAMENT;
    e.minute = 0;
    e.second = 0;
    return platform::LocalDateTime::FromSeconds(e.ToSeconds());
}

SoundManager* Sounds() {
    return SoundManager::instance.Get();
}

}  // namespace

void TournamentManager::Start() {
    instance = this;
    InitCountDown();
}

void TournamentManager::Update() {
    TournamentElement* panel = tournamentElement.Get();
    if (!panel || !TournamentState::Joined()) return;
    platform::SceneObject* start = ObjectOf(panel->startButton);
    // A hidden start button tells that the panel is past its invitation. For a joined player Show
    // only hides that button and writes no text, so this line is what fills the panel with the
    // current time.
    if (start && !start->ActiveSelf()) panel->Show("The Tournament ends in: " + time);
}

void TournamentManager::OnDestroy() {
    // A result still uncollected when this object goes away is paid here, since the pending amount
    // would be lost with it.
    CollectReward();
}

void TournamentManager::InitCountDown() {
    const platform::LocalDateTime t = platform::Clock::Now();
    SetShown(ObjectOf(timerText), false);
    SetShown(iconTournament.Get(), false);
    if (TournamentElement* panel = tournamentElement.Get())
        SetShown(ObjectOf(panel->finishButton), false);

    NotificationManager* notifications = NotificationManager::instance.Get();
    if (platform::Application::Platform() == platform::RuntimePlatform::Android && notifications) {
        // The Friday of this week; on Friday and Saturday that is today or yesterday.
        notifications->SendTournament(
            AtTournamentHour(t).AddDays(GameConstants::DAY_OF_WEEK_FOR_TOURNAMENT - t.weekday));
    }
    // The finished mark is lifted only on weekdays before the tournament day, so it lasts through
    // the Friday and Saturday of the tournament itself.
    if (t.weekday < GameConstants::DAY_OF_WEEK_FOR_TOURNAMENT && TournamentState::Finished())
        TournamentState::SetFinished(false);

    // A joined player gets the count-down even outside the window, so that a tournament whose end
    // has passed is still closed with a result by the first tick.
    if (IsWindowOpen(t) || TournamentState::Joined()) StartTournamentInit();
}

void TournamentManager::StartTournamentInit() {
    SetShown(iconTournament.Get(), true);
    const platform::LocalDateTime n = platform::Clock::Now();
    platform::LocalDateTime e = AtTournamentHour(n);
    // On the opening day the end lies the full duration after today's tournament hour; on another
    // day it is today's tournament hour itself. With a duration of 24 hours, Friday and Saturday
    // therefore arrive at the same end.
    if (n.weekday == GameConstants::DAY_OF_WEEK_FOR_TOURNAMENT)
        e = e.AddSeconds(std::int64_t{GameConstants::DURATION_TIME_TOURNAMENT} * 3600);
    // Must be set before the repeat starts, because each tick measures its time left against it.
    datevalue1 = e;
    platform::ObjectRef<TournamentManager> self(this);
    InvokeRepeating(COUNT_DOWN, 0, 1, [self] {
        if (self) self->CountDown();
    });
    SetShown(ObjectOf(timerText), TournamentState::Joined());
}

void TournamentManager::CountDown() {
    const platform::LocalDateTime n = platform::Clock::Now();
    datevalue2 = n;
    const std::int64_t d = platform::Clock::SecondsBetween(n, datevalue1);
    timeDifference = d;
    if (d >= 0) {
        time = FormatTimeLeft(d);
        if (platform::Text* t = timerText.Get()) t->text = time;
    }
    // Closes with up to three seconds left: at d = 3 the label gets 00:00:03 and the result
    // follows in the same tick. A negative d skips the text above but still ends here. The repeat
    // is cancelled first, or the next tick would call Loose again and set a second reward.
    if (d <= 3) {
        CancelInvoke(COUNT_DOWN);
        // Only a player who joined has a tournament mode to leave; anyone else keeps the mode
        // they are playing (an arcade game keeps its waves).
        if (TournamentState::Joined()) GameConstants::gameMode(GameConstants::GAME_MODE::NORMAL);
        Loose();
    }
}

bool TournamentManager::IsCountingDown() const {
    return IsInvoking(COUNT_DOWN);
}

void TournamentManager::Show() {
    TournamentElement* panel = tournamentElement.Get();
    if (!panel) return;
    if (TournamentState::Joined()) {
        SetShown(ObjectOf(panel->startButton), false);
        return;
    }
    SetShown(ObjectOf(panel->startButton), true);
    panel->Show(InvitationText());
}

void TournamentManager::StartTournament() {
    TournamentActive(true);
    GameConstants::gameMode(GameConstants::GAME_MODE::TOURNAMENT);
}

void TournamentManager::TournamentActive(bool active) {
    SetShown(ObjectOf(timerText), active);
    // Stored before the scene loads, so a manager starting afterwards finds the mark and resumes
    // the count-down.
    TournamentState::SetJoined(active);
    if (StorageManager* storageManager = StorageManager::instance.Get())
        storageManager->ClearJSON();
    platform::Fade::LoadScene(GameScenes::GAMEPLAY_SCENE_MAIN, RED);
}

void TournamentManager::Win() {
    // The result is decided: no later tick may turn it into a loss and pay a second time.
    CancelInvoke(COUNT_DOWN);
    EndGame("Congratulations you got the cube: " +
                std::to_string(GameConstants::POINTS_WIN_TOURNAMENT) + "\n Obtain: ",
            GameConstants::REWARD_COINS_TOURNAMENT);
    if (SoundManager* sounds = Sounds()) sounds->PlayWinTournament();
}

void TournamentManager::Loose() {
    // EndGame does not stop the tick itself; CountDown has already cancelled it before coming
    // here.
    EndGame("Luck for the next, you got: \n", GameConstants::LOOSE_REWARD_COINS_TOURNAMENT);
    if (SoundManager* sounds = Sounds()) sounds->PlayLooseTournament();
}

void TournamentManager::EndGame(const std::string& text, int reward) {
    TournamentElement* panel = tournamentElement.Get();
    if (panel) SetShown(ObjectOf(panel->startButton), false);
    if (panel) SetShown(&panel->Object(), true);
    SetShown(iconTournament.Get(), false);
    // Nothing is left to count down to; the label would go on showing the last tick.
    SetShown(ObjectOf(timerText), false);
    // Read before the mark is cleared, since the mode and best score below change only for a
    // player who took part. Clearing it also stops Update from writing the time over the result
    // text.
    const bool joined = TournamentState::Joined();
    TournamentState::SetJoined(false);
    TournamentState::SetFinished(true);
    if (panel) SetShown(ObjectOf(panel->finishButton), true);
    if (joined) {
        GameConstants::gameMode(GameConstants::GAME_MODE::NORMAL);
        if (ScoreManager* score = ScoreManager::instance.Get()) score->ShowBest();
    }
    if (panel) panel->Show(text + std::to_string(reward) + " coins");
    // One payment per result, whichever button collects it and however often it is pressed.
    pendingReward_ = reward;
}

void TournamentManager::CollectReward() {
    if (pendingReward_ <= 0) return;
    const int reward = pendingReward_;
    // Cleared before anything is paid, so a second button press, or the call from OnDestroy, finds
    // 0 and returns.
    pendingReward_ = 0;
    const std::int32_t before = Wallet::Coins();
    if (ScoreManager* score = ScoreManager::instance.Get())
        score->CountUpCoins(static_cast<float>(before), static_cast<float>(reward));
    // The sum is made in 64 bits and capped: 2147483600 + 100 is stored as 2147483647 instead of
    // wrapping to a negative balance.
    const std::int64_t after = std::min<std::int64_t>(std::int64_t{before} + reward,
                                                      std::numeric_limits<std::int32_t>::max());
    Wallet::SetCoins(static_cast<std::int32_t>(after));
    if (SoundManager* sounds = Sounds()) sounds->PlayCoins();
}

std::string TournamentManager::Grouped(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // Removing the sign from the text, not negating the number, also works for the smallest 64-bit
    // value, and keeps the sign out of the digit count.
    if (negative) digits.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 12345 gets one at i = 2,
        // giving 12,345. The test on i keeps 123 from becoming ,123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string TournamentManager::InvitationText() {
    return "Do you want to participate? \n Get the cube: " +
           Grouped(GameConstants::POINTS_WIN_TOURNAMENT) + "  in less than 24 hours to obtained " +
           Grouped(GameConstants::REWARD_COINS_TOURNAMENT) + " coins";
}

bool TournamentManager::IsWindowOpen(const platform::LocalDateTime& t) {
    const int day = GameConstants::DAY_OF_WEEK_FOR_TOURNAMENT;
    const int hour = GameConstants::HOUR_FOR_TOURNAMENT;
    // The opening hour is included and the closing one is not: if the hour were 18, Friday 18:00
    // and Saturday 17:59 are inside, Saturday 18:00 is outside. The day + 1 does not wrap to a new
    // week, so the tournament day cannot be the last weekday.
    return (t.weekday == day && t.hour >= hour) || (t.weekday == day + 1 && t.hour < hour);
}

std::string TournamentManager::FormatTimeLeft(std::int64_t seconds) {
    const std::int64_t s = std::max<std::int64_t>(0, seconds);
    char buf[16];
    // 3725 seconds become 01:02:05. The remainders keep each field to two digits, so eight
    // characters and the terminator fit the buffer; whole days are dropped from the hours.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600 % 24),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

}  // namespace game
