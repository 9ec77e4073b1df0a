// The program in a browser: the page hands in the options, the browser calls one frame at a time,
// and the page reaches the game through a few exported functions (the drive protocol, the back
// key, the first touch that lets sound play).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "game/automation/GameProbe.h"
#include "platform/audio/MixerAudioSystem.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/runtime/Engine.h"

namespace {

/// Longest frame the game steps at once, so a tab brought back from the background does not
/// fire a burst.
constexpr double MAX_FRAME_SECONDS = 0.1;

/// The window's own touches, and after them those a drive script queues: the page plays by
/// touch and can be driven by a test at the same time. A phone is played with one finger: a
/// finger that comes down while another is down is left out for as long as it stays down, so a
/// second finger cannot take over or throw the cube the first one is dragging.
class PageInput : public platform::InputBackend {
public:
    explicit PageInput(std::unique_ptr<platform::InputBackend> window)
        : window_(std::move(window)) {}

    void Poll(platform::InputState& state) override {
        window_->Poll(state);
        std::erase_if(state.touches, [this](const platform::Touch& t) { return !Playing(t); });
        // The pointer follows the fingers that play, not one left out.
        if (!state.touches.empty()) pointer_ = state.touches.back().position;
        platform::InputState scripted;
        script_.Poll(scripted);
        state.touches.insert(state.touches.end(), scripted.touches.begin(), scripted.touches.end());
        state.keysDown.insert(scripted.keysDown.begin(), scripted.keysDown.end());
        if (!scripted.touches.empty()) pointer_ = scripted.pointer;
        state.pointer = pointer_;
    }

    platform::ScriptedInput& Script() { return script_; }

private:
    /// Whether touch `t` of the window is the one finger that plays (and keeps the count of
    /// which that is).
    bool Playing(const platform::Touch& t) {
        const bool ends =
            t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled;
        if (t.phase == platform::TouchPhase::Began && playing_ < 0) playing_ = t.fingerId;
        if (t.fingerId != playing_) return false;
        if (ends) playing_ = -1;
        return true;
    }

    std::unique_ptr<platform::InputBackend> window_;
    platform::ScriptedInput script_;
    /// The finger that plays, or -1 while none is down.
    int playing_ = -1;
    platform::Vec2 pointer_{};
};

/// The one game of the page. It lives as long as the page: main() returns to the browser while
/// the game goes on.
struct Page {
    app::GameSession session;
    PageInput* input = nullptr;
    std::unique_ptr<platform::DriveProtocol> drive;
    std::string answer;
    double lastFrameMs = 0;
    bool firstFrameTold = false;
};

Page* g_page = nullptr;

void Frame() {
    platform::Engine& engine = g_page->session.GetEngine();
    const double now = emscripten_get_now();
    double dt = g_page->lastFrameMs > 0 ? (now - g_page->lastFrameMs) / 1000.0 : 1.0 / 60.0;
    g_page->lastFrameMs = now;
    if (dt > MAX_FRAME_SECONDS) dt = MAX_FRAME_SECONDS;
    engine.RunFrame(static_cast<float>(dt));
    if (!g_page->firstFrameTold) {
        g_page->firstFrameTold = true;
        EM_ASM(if (Module.mergelaneFirstFrame) Module.mergelaneFirstFrame(););
    }
    if (engine.QuitRequested()) {
        // The back key on the start screen leaves the game: the page goes back in its history.
        // The game's files are closed first, so everything is on the browser's storage.
        emscripten_cancel_main_loop();
        delete g_page;
        g_page = nullptr;
        EM_ASM(if (Module.mergelaneLeave) Module.mergelaneLeave(););
    }
}

}  // namespace

extern "C" {

/// One line of the drive protocol in, its one-line answer out (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* mergelane_drive(const char* line) {
    if (!g_page) return R"({"ok":false,"error":"the game is not running"})";
    g_page->answer = g_page->drive->Handle(line ? line : "");
    return g_page->answer.c_str();
}

/// The browser's back button or gesture: the game's back key, in the next frame.
EMSCRIPTEN_KEEPALIVE void mergelane_back() {
    if (g_page && g_page->input) g_page->input->Script().QueueKey(platform::Key::Escape);
}

/// The page's first touch or key: a browser lets sound play only from then on.
EMSCRIPTEN_KEEPALIVE void mergelane_sound_allowed() {
    platform::MixerAudioSystem::GestureAllowsSound();
}
}

int main(int argc, char** argv) {
    auto parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    app::Options& opt = *parsed.options;
    // The canvas fills the page; the game's screen is its size in points (the window's drawable
    // is that times the device's pixel ratio).
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) ==
            EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 64 && cssHeight >= 64) {
        opt.windowWidth = static_cast<int>(std::lround(cssWidth));
        opt.windowHeight = static_cast<int>(std::lround(cssHeight));
    }

    g_page = new Page();
    if (int failed = g_page->session.Open(opt, argc > 0 ? argv[0] : "mergelane")) {
        delete g_page;
        g_page = nullptr;
        return failed;
    }
    platform::Engine& engine = g_page->session.GetEngine();
    platform::Window* window = g_page->session.GetWindow();
    if (window) {
        auto input = std::make_unique<PageInput>(window->CreateInput());
        g_page->input = input.get();
        engine.SetInputBackend(std::move(input));
        g_page->drive = std::make_unique<platform::DriveProtocol>(engine, g_page->input->Script(),
                                                                  &game::GameProbe::Fill);
    }
    // The display's refresh paces the frames.
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}
