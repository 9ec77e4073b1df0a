// Easing curves, evaluated through tweeny's easing functions.
#include "platform/tween/Easing.h"

#include <array>
#include <cctype>
#include <cmath>

// tweeny's easing header uses fixed-width integers without including their header.
#include <tweeny/easing.h>
#include <cstdint>

namespace platform {

namespace {

using Curve = float (*)(float);

// Turns an ease and a pass's progress into a curve value, and converts between eases and their
// scene names. One constant table ties ease, name and tweeny function together, so the three
// public functions are lookups in it and share no mutable state. This adapter fixes the range to
// 0..1 and gives every tweeny class the same plain function-pointer type, which lets the table
// hold them.
template <class E>
float Run(float t) {
    return E::template run<float>(t, 0.0f, 1.0f);
}

struct Entry {
    Ease ease;
    std::string_view name;
    Curve curve;
};

using E = tweeny::easing;
// Rows are found by their ease field, so their order is free except for the first, which is the
// fallback. The size must match the row count: a missing row would leave a null curve and an empty
// name that ParseEase matches to empty text.
constexpr std::array<Entry, 31> TABLE{{
    {Ease::Linear, "linear", &Run<E::linearEasing>},
    {Ease::InSine, "easeInSine", &Run<E::sinusoidalInEasing>},
    {Ease::OutSine, "easeOutSine", &Run<E::sinusoidalOutEasing>},
    {Ease::InOutSine, "easeInOutSine", &Run<E::sinusoidalInOutEasing>},
    {Ease::InQuad, "easeInQuad", &Run<E::quadraticInEasing>},
    {Ease::OutQuad, "easeOutQuad", &Run<E::quadraticOutEasing>},
    {Ease::InOutQuad, "easeInOutQuad", &Run<E::quadraticInOutEasing>},
    {Ease::InCubic, "easeInCubic", &Run<E::cubicInEasing>},
    {Ease::OutCubic, "easeOutCubic", &Run<E::cubicOutEasing>},
    {Ease::InOutCubic, "easeInOutCubic", &Run<E::cubicInOutEasing>},
    {Ease::InQuart, "easeInQuart", &Run<E::quarticInEasing>},
    {Ease::OutQuart, "easeOutQuart", &Run<E::quarticOutEasing>},
    {Ease::InOutQuart, "easeInOutQuart", &Run<E::quarticInOutEasing>},
    {Ease::InQuint, "easeInQuint", &Run<E::quinticInEasing>},
    {Ease::OutQuint, "easeOutQuint", &Run<E::quinticOutEasing>},
    {Ease::InOutQuint, "easeInOutQuint", &Run<E::quinticInOutEasing>},
    {Ease::InExpo, "easeInExpo", &Run<E::exponentialInEasing>},
    {Ease::OutExpo, "easeOutExpo", &Run<E::exponentialOutEasing>},
    {Ease::InOutExpo, "easeInOutExpo", &Run<E::exponentialInOutEasing>},
    {Ease::InCirc, "easeInCirc", &Run<E::circularInEasing>},
    {Ease::OutCirc, "easeOutCirc", &Run<E::circularOutEasing>},
    {Ease::InOutCirc, "easeInOutCirc", &Run<E::circularInOutEasing>},
    {Ease::InBack, "easeInBack", &Run<E::backInEasing>},
    {Ease::OutBack, "easeOutBack", &Run<E::backOutEasing>},
    {Ease::InOutBack, "easeInOutBack", &Run<E::backInOutEasing>},
    {Ease::InElastic, "easeInElastic", &Run<E::elasticInEasing>},
    {Ease::OutElastic, "easeOutElastic", &Run<E::elasticOutEasing>},
    {Ease::InOutElastic, "easeInOutElastic", &Run<E::elasticInOutEasing>},
    {Ease::InBounce, "easeInBounce", &Run<E::bounceInEasing>},
    {Ease::OutBounce, "easeOutBounce", &Run<E::bounceOutEasing>},
    {Ease::InOutBounce, "easeInOutBounce", &Run<E::bounceInOutEasing>},
}};

// An ease with no row gets the linear one, so callers always have a curve to call.
const Entry& Find(Ease ease) {
    for (const Entry& e : TABLE)
        if (e.ease == ease) return e;
    return TABLE[0];
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Equal lengths keep b[i] in bounds. The casts matter because tolower is undefined for
    // negative char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The exponential curves stop a thousandth short of their ends; a pass must start and end
    // exactly on its values, so the ends are pinned.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Only t strictly between 0 and 1 gets here in normal use: InQuad at 0.5 gives 0.25.
    return Find(ease).curve(t);
}

std::string_view EaseName(Ease ease) {
    return Find(ease).name;
}

// The whole name must match: "EASEINSINE" gives InSine, while "InSine" or a name with a stray
// space gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const Entry& e : TABLE)
        if (SameIgnoringCase(e.name, name)) return e.ease;
    return std::nullopt;
}

}  // namespace platform
