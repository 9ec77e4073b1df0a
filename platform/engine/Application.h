// The application's own controls, on the running engine.
#pragma once

#include <string>

#include "platform/engine/RuntimePlatform.h"

namespace platform {

/// The application's own controls.
class Application {
public:
    static void Quit();
    /// Opens an http or https address in the system's browser; anything else is refused with a
    /// log line. Returns whether the address was accepted.
    static bool OpenURL(const std::string& url);
    static RuntimePlatform Platform();
    static void SetTargetFrameRate(int fps);
    static void SetKeepScreenAwake(bool on);
};

}  // namespace platform
