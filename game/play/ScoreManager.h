// The running score, the mode's best score, the arcade wave count and the coin counter.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
class Transform;
struct Template;
}  // namespace platform

namespace game {

class GenericButtonTween;

/// Score and wave live in the scene and start at 0; best scores and coins are written to the
/// preference store the moment they change. Score and coins saturate at the 32-bit maximum.
/// Registers `instance` at set-up.
class ScoreManager : public platform::Behaviour {
public:
    static platform::Instance<ScoreManager> instance;

    int score = 0;
    int wave = 0;
    platform::ObjectRef<platform::Text> scoreText;
    /// The best-score line of the current mode ("Best: ", "Best Arcade: ", "Tournament: ").
    platform::ObjectRef<platform::Text> higScoreText;
    platform::ObjectRef<platform::Text> waveText;
    /// Group of the wave display; shown only in ARCADE.
    platform::ObjectRef<platform::SceneObject> waveObject;
    /// The floating merge number; its object is expected to animate and remove itself.
    std::shared_ptr<platform::Template> pointsText;
    std::shared_ptr<platform::Template> coinSpawn;
    std::shared_ptr<platform::Template> pileCoinSpawn;
    platform::ObjectRef<platform::Text> coinCounterText;
    /// "+" and the coins just gained; shown for 2 s after a gain.
    platform::ObjectRef<platform::Text> gainCoinText;
    /// The coin counter's pop, played when coins are gained or spent.
    platform::ObjectRef<GenericButtonTween> coinPop;
    /// Shape of the coin count-up, read at times 0 to 1.
    std::function<float(float)> curve = [](float t) { return t; };
    float lerpTime = 3;
    float _timer = 0;
    /// A count-up of the coin label is running (started by the tournament payment).
    bool activeAnimation = false;
    /// Coin total at the start of the count-up, and the coins it adds.
    float amount = 0;
    float restAmount = 0;

    void Awake() override;
    void Update() override;

    /// Adds a merge's value to the score and keeps the current mode's best.
    void AddScore(int valueToAdd);
    /// Writes the best line of the mode now played ("Best: ", "Best Arcade: ", "Tournament: "
    /// and the stored best): at set-up, and when a game changes mode under way (a tournament
    /// that ends hands its player back to the normal mode).
    void ShowBest();
    /// A floating "<value>+" at the merged cube.
    void UIScore(platform::Transform& pos, int value);
    /// Score back to 0 (a field change).
    void ResetScore();
    void AddWave(int valueToAdd);
    /// A chain payment at a world position: coins burst out, and 2 s later 5 to 20 are credited.
    void UICoin(platform::Vec3 pos);
    /// Shows the stored coin total.
    void SetUICoin();
    /// Pops the coin counter: coins were just gained or spent.
    void PopCoins();
    /// Starts the coin label's count-up from `from` coins by `by` coins (a tournament payment).
    void CountUpCoins(float from, float by);
    platform::Routine CountCoin();
    platform::Routine GainCoin();
    /// One frame of the coin label's count-up.
    void AnimationCoins(float amount, float restAmount);
    void RestartCoins();
};

}  // namespace game
