// A fading ribbon behind a moving object.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// Leaves a trail of the object's recent positions, `time` seconds long, while enabled.
class TrailRenderer : public Behaviour {
public:
    Color color = Color::White();
    float time = 0.3f;
    float width = 1.0f;
};

}  // namespace platform
