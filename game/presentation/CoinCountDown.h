// A coin label counting down to the balance a purchase left.
#pragma once

#include <functional>

namespace platform {
class Text;
}

namespace game {

/// Counts a coin label from the balance before a purchase down by its price, along `curve`
/// over `seconds`; the label ends on the balance left. Idle until started; a purchase during
/// a count starts again from the balance it found.
class CoinCountDown {
public:
    /// Shape of the count on 0 to 1; a smooth step when empty.
    std::function<float(float)> curve;
    float seconds = 3;

    void Start(float from, float price);
    /// Stops counting; the label keeps what it shows.
    void Stop() { running_ = false; }
    /// Advances the count by `dt` seconds and writes it into `label`; nothing while idle.
    void Step(float dt, platform::Text* label);
    bool Running() const { return running_; }

private:
    float timer_ = 0;
    float from_ = 0;
    float price_ = 0;
    bool running_ = false;
};

}  // namespace game
