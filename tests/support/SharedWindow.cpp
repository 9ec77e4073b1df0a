// The shared offscreen window of a test program.
#include "tests/support/SharedWindow.h"

#include "platform/render/Window.h"

namespace testing_support {

platform::Window* SharedWindow(std::string& error) {
    static std::string openError;
    static platform::Window* window = [] {
        platform::WindowOptions options;
        options.offscreen = true;
        return platform::Window::Open(options, openError).release();
    }();
    error = openError;
    return window;
}

}  // namespace testing_support
