// The run modes of a game, each on its own so main() reads as the choice between them.
#include "app/RunModes.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameSession.h"
#include "app/Signals.h"
#include "game/automation/AutoPlayer.h"
#include "game/automation/GameProbe.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/runtime/Engine.h"

namespace app {

namespace {

/// Longest frame the game steps at once, so a stall (a dragged window) does not fire a burst.
constexpr double MAX_FRAME_SECONDS = 0.1;

/// Whether the game goes on to its next frame: not once it, or a quit signal, asked to quit.
bool Running(platform::Engine& engine) {
    QuitIfSignalled();
    return !engine.QuitRequested();
}

}  // namespace

int RunWindow(GameSession& session) {
    // The display's refresh paces the frames; the game's target frame rate caps them where it
    // does not (no vertical sync).
    platform::Engine& engine = session.GetEngine();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (Running(engine)) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > MAX_FRAME_SECONDS) dt = MAX_FRAME_SECONDS;
        engine.RunFrame(static_cast<float>(dt));
        if (int fps = engine.TargetFrameRate(); fps > 0)
            std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / fps));
    }
    return 0;
}

int RunFrames(GameSession& session, int frames) {
    platform::Engine& engine = session.GetEngine();
    for (int i = 0; i < frames && Running(engine); ++i) engine.RunFrames(1);
    return 0;
}

int RunAutoplay(GameSession& session, int throws) {
    game::AutoPlayer bot(session.GetEngine(), *session.GetScriptedInput(), session.Seed());
    // The bot stops at the quit as it does when the game quits by itself, and still tells what
    // it did.
    bot.afterFrame = [] { QuitIfSignalled(); };
    std::cout << bot.Play(throws).ToJson() << std::endl;
    return 0;
}

int RunDrive(GameSession& session) {
    platform::DriveProtocol drive(session.GetEngine(), *session.GetScriptedInput(),
                                  &game::GameProbe::Fill);
    InputUntilQuitSignal input;
    std::istream in(&input);
    return drive.Run(in, std::cout);
}

int WriteScreenshot(GameSession& session, const std::string& pngPath) {
    platform::Window* window = session.GetWindow();
    if (!window || !window->SaveScreenshot(pngPath)) {
        std::cerr << "mergelane: could not write the screenshot '" << pngPath << "'\n";
        return 1;
    }
    if (session.IsNoDisplayDemo()) std::cout << "Screenshot written to " << pngPath << std::endl;
    return 0;
}

}  // namespace app
