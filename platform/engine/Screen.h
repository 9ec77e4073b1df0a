// The size of the running engine's screen.
#pragma once

namespace platform {

/// Size of the screen (or the headless frame) in pixels.
class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace platform
