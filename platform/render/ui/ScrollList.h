// A UI list of children that scrolls vertically.
#pragma once

#include "platform/engine/Behaviour.h"

namespace platform {

/// Lays out its children top to bottom, `spacing` reference pixels apart, shifted by `scroll`.
class ScrollList : public Behaviour {
public:
    float spacing = 20;
    float scroll = 0;
    /// Number of columns; children fill rows left to right.
    int columns = 1;
};

}  // namespace platform
