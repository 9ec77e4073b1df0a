// The program: reads the command line, picks the backends, runs the loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "game/automation/AutoPlayer.h"
#include "game/automation/GameProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/DriveProtocol.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/audio/MixerAudioSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "scenes/SceneList.h"

namespace {

struct Options {
    std::string scene;
    std::string dataDir;
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::string clock;
    bool phone = false;
    bool headless = false;
    bool drive = false;
    int autoplay = 0;
    std::string screenshot;
    int frames = -1;
    std::string window;
    bool fps = false;
    bool developer = false;
};

/// A bot game shown instead of the window when there is no display to open one on.
constexpr int NO_DISPLAY_THROWS = 40;
constexpr const char* NO_DISPLAY_SCREENSHOT = "mergelane-screenshot.png";
/// Longest frame the game steps at once, so a stall (a dragged window) does not fire a burst.
constexpr double MAX_FRAME_SECONDS = 0.1;

bool ParseWindowSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 &&
           h <= 8192;
}

/// Real-time frames until the player quits. The display's refresh paces them; the game's
/// target frame rate caps them where it does not (no vertical sync).
void PlayInteractive(platform::Engine& engine) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.QuitRequested()) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > MAX_FRAME_SECONDS) dt = MAX_FRAME_SECONDS;
        engine.RunFrame(static_cast<float>(dt));
        if (int fps = engine.TargetFrameRate(); fps > 0)
            std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / fps));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App app{"Mergelane: throw the cubes, merge equal numbers, go for the highest cube.",
                 "mergelane"};
    app.set_version_flag("--version", std::string("mergelane ") + MERGELANE_VERSION);
    app.add_option("--scene", opt.scene, "Start at a named scene (Main, Start, ...)");
    app.add_option("--data-dir", opt.dataDir, "Folder of the preferences and the saved board");
    app.add_option("--seed", opt.seed, "Seed of the random source")->each([&](const std::string&) {
        opt.seedGiven = true;
    });
    app.add_option("--clock", opt.clock, "Start the local clock at YYYY-MM-DDTHH:MM:SS");
    app.add_flag("--phone", opt.phone, "Phone platform with simulated services");
    app.add_flag("--headless", opt.headless, "No window and no sound");
    app.add_flag("--drive", opt.drive, "JSON-lines automation on standard input and output");
    app.add_option("--autoplay", opt.autoplay, "A bot throws N cubes, then prints a summary")
        ->check(CLI::Range(0, 1000000));
    app.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame to FILE");
    app.add_option("--frames", opt.frames, "Run N frames, then exit")->check(CLI::Range(0, 100000000));
    app.add_option("--window", opt.window, "Window size WxH (default 540x960)");
    app.add_flag("--fps", opt.fps, "Show the frame rate");
    app.add_flag("--developer", opt.developer, "Show the tuning panel");
    CLI11_PARSE(app, argc, argv);

    platform::EngineConfig config;
    config.seed = opt.seedGiven ? opt.seed
                  : opt.headless ? 1u
                                 : static_cast<std::uint32_t>(
                                       std::chrono::system_clock::now().time_since_epoch().count());
    if (!opt.clock.empty()) {
        auto start = platform::LocalDateTime::ParseIso(opt.clock);
        if (!start) {
            std::cerr << "mergelane: --clock wants YYYY-MM-DDTHH:MM:SS, got '" << opt.clock << "'\n";
            return 2;
        }
        config.clockStart = *start;
    }
    int width = 540, height = 960;
    if (!opt.window.empty() && !ParseWindowSize(opt.window, width, height)) {
        std::cerr << "mergelane: --window wants WIDTHxHEIGHT, got '" << opt.window << "'\n";
        return 2;
    }
    config.screenWidth = width;
    config.screenHeight = height;
    config.platform = opt.phone ? platform::RuntimePlatform::Android : platform::RuntimePlatform::Desktop;
    config.openUrls = !opt.headless;

    auto dataDir = platform::Files::DataFolder(opt.dataDir);
    if (!dataDir) {
        std::cerr << "mergelane: no usable data folder"
                  << (opt.dataDir.empty() ? "" : " at '" + opt.dataDir + "'") << "\n";
        return 2;
    }
    config.dataDir = *dataDir;
    config.assetsDir = platform::Files::AssetsFolder(argv[0]);
    config.prefs = platform::SqlitePreferenceStore::Open(config.dataDir);

    // A window unless told otherwise; without a display, a headless bot game shows the game works.
    std::unique_ptr<platform::Window> window;
    bool noDisplayDemo = false;
    if (!opt.headless) {
        platform::WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.showFps = opt.fps;
        // A picture is worth smooth edges even where multisampling makes frames slow.
        if (!opt.screenshot.empty()) wo.msaaSamples = 4;
        std::string error;
        window = platform::Window::Open(wo, error);
        if (!window) {
            wo.offscreen = true;
            std::string offscreenError;
            window = platform::Window::Open(wo, offscreenError);
            if (opt.screenshot.empty() && opt.autoplay == 0 && !opt.drive && opt.frames < 0) {
                std::cout << "No display to open a window on (" << error
                          << "); playing a short bot game instead." << std::endl;
                noDisplayDemo = true;
                opt.autoplay = NO_DISPLAY_THROWS;
                if (window) opt.screenshot = NO_DISPLAY_SCREENSHOT;
            } else if (!window) {
                std::cerr << "mergelane: cannot open a window: " << error << "\n";
                return 1;
            }
        }
        if (window) {
            config.render = window->CreateRenderer();
            config.input = window->CreateInput();
        }
    }

    if (!opt.headless) config.audio = platform::MixerAudioSystem::Open();
    const std::uint32_t seed = config.seed;
    platform::Engine engine(std::move(config));
    scenes::SceneSettings settings;
    settings.developer = opt.developer;
    scenes::RegisterScenes(engine, settings);
    std::string start = opt.scene.empty() ? scenes::FirstScene(engine) : opt.scene;
    if (!engine.HasScene(start)) {
        std::cerr << "mergelane: no scene named '" << start << "'\n";
        return 2;
    }
    engine.LoadSceneNow(start);

    // Scripts and the bot speak through their own touches, not the window's.
    platform::ScriptedInput* scripted = nullptr;
    if (opt.drive || opt.autoplay > 0) {
        auto input = std::make_unique<platform::ScriptedInput>();
        scripted = input.get();
        engine.SetInputBackend(std::move(input));
    }

    int exitCode = 0;
    if (opt.drive) {
        platform::DriveProtocol drive(engine, *scripted, &game::GameProbe::Fill);
        exitCode = drive.Run(std::cin, std::cout);
    } else if (opt.autoplay > 0) {
        game::AutoPlayer bot(engine, *scripted, seed);
        std::cout << bot.Play(opt.autoplay).ToJson() << std::endl;
    } else if (opt.frames >= 0 || opt.headless) {
        engine.RunFrames(opt.frames >= 0 ? opt.frames : 600);
    } else {
        PlayInteractive(engine);
    }

    if (!opt.screenshot.empty()) {
        if (!window || !window->SaveScreenshot(opt.screenshot)) {
            std::cerr << "mergelane: could not write the screenshot '" << opt.screenshot << "'\n";
            return 1;
        }
        if (noDisplayDemo) std::cout << "Screenshot written to " << opt.screenshot << std::endl;
    }
    return exitCode;
}
