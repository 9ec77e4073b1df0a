// The application's requests go to the running engine. Addresses open with the system: only
// web addresses, through SDL, never a shell.
#include "platform/engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {
bool IsWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // Spaces and control characters are refused anywhere in the address. The bytes are taken as
    // unsigned char because a plain char may be negative above 0x7f and would then count as below
    // 0x20.
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
    return scheme && clean && url.size() > 8;
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    EngineContext& e = EngineContext::Running();
    if (!IsWebAddress(url)) {
        Log::Info("Refused to open a non-web address: " + url);
        return false;
    }
    // Recorded before the system is asked, and also when the engine is set not to open addresses.
    // The result means accepted, so a failure in SDL is logged and still returns true.
    e.OpenedUrls().push_back(url);
    if (e.OpensUrls() && SDL_OpenURL(url.c_str()) != 0)
        Log::Info(std::string("Could not open the address: ") + SDL_GetError());
    return true;
}

void Application::Quit() {
    EngineContext::Running().RequestQuit();
}
RuntimePlatform Application::Platform() {
    return EngineContext::Running().Platform();
}
void Application::SetTargetFrameRate(int fps) {
    EngineContext::Running().SetTargetFrameRate(fps);
}
void Application::SetKeepScreenAwake(bool on) {
    EngineContext::Running().SetKeepScreenAwake(on);
}

}  // namespace platform
