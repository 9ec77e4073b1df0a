// One offscreen window for a whole test program, for tests that draw real frames.
#pragma once

#include <string>

namespace platform {
class Window;
}

namespace testing_support {

/// The program's offscreen window, opened on first use and never closed: the GL driver keeps
/// one-time allocations in its own globals and would be unloaded with the last window, leaving
/// them to the leak checker as lost. nullptr (with the reason in `error`) where no OpenGL exists.
/// Destroy every engine drawing into it before the test ends.
platform::Window* SharedWindow(std::string& error);

}  // namespace testing_support
