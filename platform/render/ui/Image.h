// A UI image: a coloured shape with an optional radial fill (cool-downs).
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// Fills the object's UiRect. `sprite` names a shape the renderer draws ("rounded", "circle",
/// "coin", "bomb", "heart", "tornado", "home", ...); `fillAmount` in [0, 1] is the part of a
/// radial fill that shows, clockwise from the top.
class Image : public Behaviour {
public:
    std::string sprite = "rounded";
    Color color = Color::White();
    float fillAmount = 1.0f;
    bool radialFill = false;
    /// Corner radius of "rounded" in reference pixels.
    float cornerRadius = 24;
};

}  // namespace platform
