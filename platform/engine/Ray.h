// A half-line in world space, for picking and ray casts.
#pragma once

#include "platform/engine/Math.h"

namespace platform {

struct Ray {
    Vec3 origin;
    /// Need not be normalised.
    Vec3 direction;
};

}  // namespace platform
