// Score, best scores, waves and the coin counter, and the small rewards of play on screen.
#include "game/play/ScoreManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "game/presentation/GenericButtonTween.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Scoring.h"
#include "game/rules/Wallet.h"
#include "game/services/ArchivmentManager.h"
#include "game/services/NotificationManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

// Score, wave and coin changes arrive through separate calls, and each one writes its own label at
// once. Update drives only the coin count-up, which CountUpCoins arms through amount, restAmount
// and activeAnimation. A coin burst passes through two routines: UICoin starts CountCoin, which
// waits, credits the wallet and starts GainCoin to show and then hide the gain label. SetUICoin
// and the count-up write the same counter label, so during a count-up the next frame replaces a
// total that SetUICoin has just shown.
platform::Instance<ScoreManager> ScoreManager::instance;

namespace {

using GAME_MODE = GameConstants::GAME_MODE;

// A label that is not there is skipped, so the value behind it still changes.
void SetText(const platform::ObjectRef<platform::Text>& label, const std::string& text) {
    if (platform::Text* t = label.Get()) t->text = text;
}

void SetShown(const platform::ObjectRef<platform::Text>& label, bool shown) {
    if (platform::Text* t = label.Get()) t->Object().SetActive(shown);
}

ArchivmentManager* Achievements() {
    return ArchivmentManager::instance.Get();
}

}  // namespace

void ScoreManager::Awake() {
    instance = this;
    SetShown(gainCoinText, false);
    const GAME_MODE mode = GameConstants::gameMode();
    if (platform::SceneObject* w = waveObject.Get())
        w->SetActive(mode != GAME_MODE::NORMAL && mode != GAME_MODE::TOURNAMENT);
    ShowBest();
    if (mode == GAME_MODE::ARCADE) SetText(waveText, "Wave: " + std::to_string(wave));
    SetUICoin();
}

void ScoreManager::ShowBest() {
    // A mode without a best line leaves the label as it was; a best not stored yet reads as 0.
    if (const auto best = scoring::BestLineOf(GameConstants::gameMode()))
        SetText(higScoreText,
                best->label + std::to_string(platform::PlayerPrefs::GetInt(best->key, 0)));
}

void ScoreManager::Update() {
    AnimationCoins(amount, restAmount);
}

void ScoreManager::AddScore(int valueToAdd) {
    score = scoring::SaturatingAdd(score, valueToAdd);
    SetText(scoreText, std::to_string(score));
    const GAME_MODE mode = GameConstants::gameMode();
    const std::optional<int> stored = scoring::KeepBest(mode, score);
    if (!stored) return;
    // The best line is read without a test, so a mode for which KeepBest returns a value must also
    // have a line.
    SetText(higScoreText, scoring::BestLineOf(mode)->label + std::to_string(*stored));
    // With a score of 120 against a stored best of 300 the work ends here; a best equal to the
    // score goes on.
    if (*stored > score) return;
    // Only the normal mode's best is quoted in reminders and posted to the leaderboard.
    if (mode != GAME_MODE::NORMAL) return;
    if (NotificationManager* n = NotificationManager::instance.Get())
        n->SendNotification(std::to_string(score));
    if (ArchivmentManager* a = Achievements()) a->SetHighScore(score);
}

void ScoreManager::UIScore(platform::Transform& pos, int value) {
    if (!pointsText) return;
    platform::SceneObject& popup =
        Instantiate(*pointsText, pos.Position(), platform::Quat::Identity());
    // A gain reads as one, plus sign first, as the coin gain label does: a merge into 64 shows
    // "+64".
    const std::string gain = "+" + std::to_string(value);
    // The TextLabel is looked for first, and a Text is filled only when the popup has none.
    if (auto* label = popup.GetBehaviourInChildren<platform::TextLabel>())
        label->text = gain;
    else if (auto* text = popup.GetBehaviourInChildren<platform::Text>())
        text->text = gain;
}

// Only the running score restarts; the stored best and its label stay.
void ScoreManager::ResetScore() {
    score = 0;
    SetText(scoreText, "0");
}

void ScoreManager::AddWave(int valueToAdd) {
    wave = scoring::SaturatingAdd(wave, valueToAdd);
    SetText(waveText, "Wave: " + std::to_string(wave));
    // A threshold rather than an equality, so a step from 29 to 31 still counts; later waves ask
    // for the achievement again.
    if (wave >= 30) {
        if (ArchivmentManager* a = Achievements())
            a->DisplayAchivment(ArchivmentManager::WAVE_MASTER);
    }
}

void ScoreManager::UICoin(platform::Vec3 pos) {
    const int n = platform::Random::Range(3, 5);
    const int m = platform::Random::Range(1, 3);
    const platform::Vec3 at{pos.x, pos.y + 2, pos.z};
    if (coinSpawn)
        for (int i = 0; i < n; ++i) Instantiate(*coinSpawn, at, platform::Quat::Identity());
    if (pileCoinSpawn)
        for (int i = 0; i < m; ++i) Instantiate(*pileCoinSpawn, at, platform::Quat::Identity());
    // The credit does not depend on the templates: with neither set, no coins appear but the
    // routine still pays. Each call starts its own routine, so two bursts pay twice.
    StartRoutine(CountCoin());
}

void ScoreManager::SetUICoin() {
    SetText(coinCounterText, std::to_string(Wallet::Coins()));
}

void ScoreManager::PopCoins() {
    if (GenericButtonTween* pop = coinPop.Get()) pop->Play();
}

// Moves only the label; the wallet is neither read nor written here.
void ScoreManager::CountUpCoins(float from, float by) {
    amount = from;
    restAmount = by;
    activeAnimation = true;
    PopCoins();
}

platform::Routine ScoreManager::CountCoin() {
    co_await platform::WaitForSeconds(2);
    const int k = platform::Random::RangeInclusive(5, 20);
    // Runs beside this routine instead of being awaited, so the credit does not wait for the label
    // to hide.
    StartRoutine(GainCoin());
    SetText(gainCoinText, "+" + std::to_string(k));
    // The balance is read after the wait, so coins spent or gained in those 2 seconds are kept in
    // the sum.
    Wallet::SetCoins(scoring::SaturatingAdd(Wallet::Coins(), k));
    SetUICoin();
    PopCoins();
}

platform::Routine ScoreManager::GainCoin() {
    SetShown(gainCoinText, true);
    co_await platform::WaitForSeconds(2);
    SetShown(gainCoinText, false);
}

void ScoreManager::AnimationCoins(float amount_, float restAmount_) {
    if (!activeAnimation) {
        // Idle frames hold the timer at 0, which is why CountUpCoins can start a count without
        // setting it.
        _timer = 0;
        return;
    }
    _timer += platform::Time::DeltaTime();
    // The last frame is clamped and still drawn, so the fraction ends on exactly 1 when lerpTime
    // is above 0.
    if (_timer > lerpTime) {
        activeAnimation = false;
        _timer = lerpTime;
    }
    const float t = lerpTime > 0 ? _timer / lerpTime : 1.0f;
    // With the default curve, 100 coins plus 50 at 1.5 s of 3 s gives 100 + 0.5 * 50 = 125.
    const float v = amount_ + (curve ? curve(t) : t) * restAmount_;
    // The "#" pattern: a whole number without grouping, and nothing at all for a zero.
    std::string text;
    if (std::isfinite(v)) {
        const long long rounded = std::llround(static_cast<double>(v));
        if (rounded != 0) text = std::to_string(rounded);
    }
    // Exactly 0 or a negative value shows "0", while 0.3 rounds to 0 and leaves the text empty.
    if (v <= 0) text = "0";
    SetText(coinCounterText, text);
}

// Hides the gain label only; a credit still waiting in CountCoin and a running count-up carry on.
void ScoreManager::RestartCoins() {
    SetShown(gainCoinText, false);
}

}  // namespace game
