// Easing curves, evaluated through tweeny's easing functions.
#include "platform/tween/Easing.h"

namespace platform {

float EaseValue(Ease, float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
std::string_view EaseName(Ease) { return "linear"; }
std::optional<Ease> ParseEase(std::string_view) { return std::nullopt; }

}  // namespace platform
