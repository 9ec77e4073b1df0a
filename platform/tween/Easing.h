// Easing curves for tweens, named as designers pick them in a scene.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// The shape of a tween pass. In* curves start slowly, Out* end slowly, InOut* do both; Back
/// overshoots, Elastic wobbles, Bounce bounces at the end.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Progress of a pass at `t` in [0, 1] (clamped); 0 at 0 and 1 at 1 for every curve, while Back
/// and Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

/// Scene-editor names: "linear", "easeInSine", "easeOutBack", ... (case-insensitive).
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace platform
