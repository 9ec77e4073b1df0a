// A UI panel: a rounded card, optionally over a dimmed screen.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// Draws a card with a soft shadow over its UiRect; with `dimBackground` the whole screen behind
/// it darkens and stops touches, so nothing behind an open panel can be pressed.
class Panel : public Behaviour {
public:
    /// Opaque: nothing of the scene behind shows through the card.
    Color color{1, 1, 1, 1};
    bool dimBackground = true;
    float cornerRadius = 48;
    /// How dark the dimmed screen is, 0 to 1.
    float dimAmount = 0.55f;
};

}  // namespace platform
