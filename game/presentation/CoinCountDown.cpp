// A coin label counting down to the balance a purchase left.
#include "game/presentation/CoinCountDown.h"

#include <cmath>
#include <string>

#include "platform/render/ui/Text.h"

namespace game {

// Start records the balance and price, and each Step advances the clock and writes the value in
// between, until the one that reaches the full time stops the count.
void CoinCountDown::Start(float from, float price) {
    from_ = from;
    price_ = price;
    timer_ = 0;
    running_ = true;
}

void CoinCountDown::Step(float dt, platform::Text* label) {
    if (!running_) return;
    timer_ += dt;
    if (timer_ >= seconds) {
        running_ = false;
        timer_ = seconds;
    }
    const float x = seconds > 0 ? timer_ / seconds : 1;
    // Halfway, the default shape is 0.25 * 2 = 0.5, so 500 less a price of 100 shows 450.
    const float shape = curve ? curve(x) : x * x * (3 - 2 * x);
    const float shown = from_ - shape * price_;
    if (label) label->text = shown <= 0 ? "0" : std::to_string(std::lround(shown));
}

}  // namespace game
