// A UI text label.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// Text drawn inside the object's UiRect; `fontSize` is in reference pixels.
class Text : public Behaviour {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 48;
    Color color = Color::White();
    Align align = Align::Center;
    bool bold = true;
    /// Draws a soft dark shadow under the glyphs, for text over the 3D scene.
    bool shadow = true;
};

}  // namespace platform
