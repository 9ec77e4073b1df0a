// Game timer: counts frame time while a game runs and shows it as hours, minutes and seconds.
#include "game/play/TimeManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/engine/Time.h"
#include "platform/render/ui/Text.h"

namespace game {

namespace {
constexpr std::int64_t MS_PER_DAY = 86'400'000;

/// The whole seconds of the day part of a span, as the text shows them.
std::int64_t SecondOfDay(double seconds) {
    // Only the time of day is shown, so reducing to one day first keeps any scene-set start
    // value inside the integer range; the sign of a span is not part of the pattern.
    std::int64_t ms = 0;
    if (std::isfinite(seconds)) {
        double inDay = std::fmod(std::fabs(seconds), 86'400.0);
        ms = std::llround(inDay * 1000.0) % MS_PER_DAY;
    }
    return ms / 1000;
}

std::string FormatSecondOfDay(std::int64_t second) {
    const int h = static_cast<int>(second / 3600);
    const int m = static_cast<int>(second / 60 % 60);
    const int s = static_cast<int>(second % 60);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}
}  // namespace

std::string TimeManager::Format(double seconds) {
    return FormatSecondOfDay(SecondOfDay(seconds));
}

void TimeManager::Update() {
    if (!isTimerOngoing) return;
    timer += static_cast<double>(platform::Time::DeltaTime());
    platform::Text* label = timerText.Get();
    if (!label) return;
    const std::int64_t second = SecondOfDay(timer);
    if (second == shownSecond_ && shownOn_.Get() == label) return;
    label->text = FormatSecondOfDay(second);
    shownSecond_ = second;
    if (shownOn_.Get() != label) shownOn_ = label;
}

}  // namespace game
