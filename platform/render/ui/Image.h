// A UI image: a coloured shape with an optional radial fill (cool-downs).
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// Fills the object's UiRect. `sprite` names a shape the renderer draws: "rounded" (a rounded
/// rectangle, `cornerRadius`), "circle", "square", or a painted sprite ("coin", "bomb", "heart",
/// "tornado", "home", "restart", "star", "trophy", ... see SpriteAtlas); `texture` instead shows
/// a camera's render texture by name. `fillAmount` in [0, 1] is the part of a radial fill that
/// shows, clockwise from the top.
class Image : public Behaviour {
public:
    std::string sprite = "rounded";
    Color color = Color::White();
    float fillAmount = 1.0f;
    bool radialFill = false;
    /// Corner radius of "rounded" in reference pixels.
    float cornerRadius = 24;
    /// Name of a render texture (a camera's `targetTexture`) to show; empty: the sprite.
    std::string texture;
    /// Keeps the sprite's square shape inside a rectangle that is not square.
    bool preserveAspect = true;
    /// Stops touches from reaching what lies behind it (see EventSystem).
    bool raycastTarget = false;
};

}  // namespace platform
