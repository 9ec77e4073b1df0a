// A UI panel: a rounded card, optionally over a dimmed screen.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// Draws a card over its UiRect; with `dimBackground` the whole screen behind it darkens.
class Panel : public Behaviour {
public:
    Color color{1, 1, 1, 0.96f};
    bool dimBackground = true;
    float cornerRadius = 48;
};

}  // namespace platform
