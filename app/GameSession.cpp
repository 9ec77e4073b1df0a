// Builds the game from checked options: backends first, then the engine that owns them.
#include "app/GameSession.h"

#include <chrono>
#include <iostream>

#include "app/Recording.h"
#include "app/SanitizerDefaults.h"
#include "game/persistence/StorageManager.h"
#include "platform/audio/MixerAudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Window.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Files.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "scenes/SceneList.h"

namespace app {

namespace {

/// A bot game shown instead of the window when there is no display to open one on.
constexpr int NO_DISPLAY_THROWS = 40;
constexpr const char* NO_DISPLAY_SCREENSHOT = "mergelane-screenshot.png";

}  // namespace

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

void GameSession::FinishRecording() {
    if (recorder_ && engine_) recorder_->Finish(*engine_);
}

int GameSession::Open(Options& opt, const std::string& program) {
    platform::EngineConfig config;
    // Headless runs repeat by default; a player's games differ.
    config.seed = opt.seed       ? *opt.seed
                  : opt.headless ? 1u
                                 : static_cast<std::uint32_t>(
                                       std::chrono::system_clock::now().time_since_epoch().count());
    if (opt.clock) config.clockStart = *opt.clock;
    config.screenWidth = opt.windowWidth;
    config.screenHeight = opt.windowHeight;
    config.platform =
        opt.phone ? platform::RuntimePlatform::Android : platform::RuntimePlatform::Desktop;
    config.openUrls = !opt.headless;

    auto dataDir = platform::Files::DataFolder(opt.dataDir);
    if (!dataDir) {
        std::cerr << "mergelane: no usable data folder"
                  << (opt.dataDir.empty() ? "" : " at '" + opt.dataDir + "'") << "\n";
        return CommandLine::USAGE_ERROR;
    }
    config.dataDir = *dataDir;
    // Two games on one folder would write over each other's data. A lock file that cannot be
    // used stops every copy, or the second would play on beside the first.
    folderLock_ = std::make_unique<platform::DataFolderLock>(
        platform::DataFolderLock::Acquire(config.dataDir));
    using LockOutcome = platform::DataFolderLock::Outcome;
    if (folderLock_->Result() == LockOutcome::Busy ||
        folderLock_->Result() == LockOutcome::Blocked) {
        std::cerr << "mergelane: " << folderLock_->Describe() << "\n";
        return CommandLine::USAGE_ERROR;
    }
    config.assetsDir = platform::Files::AssetsFolder(program);
    config.prefs = platform::SqlitePreferenceStore::Open(config.dataDir);

    // A window unless told otherwise; without a display, a headless bot game shows the game works.
    if (!opt.headless) {
        platform::WindowOptions wo;
        wo.width = opt.windowWidth;
        wo.height = opt.windowHeight;
        wo.showFps = opt.fps;
        // A picture is worth smooth edges even where multisampling makes frames slow.
        if (!opt.screenshot.empty()) wo.msaaSamples = 4;
        std::string error;
        window_ = platform::Window::Open(wo, error);
        if (!window_) {
            wo.offscreen = true;
            std::string offscreenError;
            window_ = platform::Window::Open(wo, offscreenError);
            if (opt.screenshot.empty() && opt.autoplay == 0 && !opt.drive && !opt.frames) {
                std::cout << "No display to open a window on (" << error
                          << "); playing a short bot game instead." << std::endl;
                noDisplayDemo_ = true;
                opt.autoplay = NO_DISPLAY_THROWS;
                if (window_) opt.screenshot = NO_DISPLAY_SCREENSHOT;
            } else if (!window_) {
                std::cerr << "mergelane: cannot open a window: " << error << "\n";
                return 1;
            }
        }
        if (window_) {
            KeepGlDriverForTheLeakReport();
            config.render = window_->CreateRenderer();
            config.input = window_->CreateInput();
        }
        config.audio = platform::MixerAudioSystem::Open();
    }

    // Scripts and the bot speak through their own touches, not the window's.
    if (opt.drive || opt.autoplay > 0) {
        auto input = std::make_unique<platform::ScriptedInput>();
        scripted_ = input.get();
        config.input = std::move(input);
    }
    if (replaceInput) config.input = replaceInput(std::move(config.input));

    // A recorded game keeps what its data folder held before the game could change it, and
    // plays on a clock that moves with game time, so its replay sees the same times.
    RecordingStart recorded;
    if (!opt.record.empty()) {
        recorder_ = std::make_unique<RecordingWriter>();
        recorded.version = MERGELANE_VERSION;
        recorded.seed = config.seed;
        recorded.phone = opt.phone;
        recorded.developer = opt.developer;
        recorded.width = opt.windowWidth;
        recorded.height = opt.windowHeight;
        recorded.zone = LocalZoneName();
        if (opt.clock)
            recorded.clock = opt.clock->ToIso();
        else if (!opt.clockInstant)
            opt.clockInstant = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
        recorded.instant = opt.clock ? std::nullopt : opt.clockInstant;
        if (config.prefs) recorded.prefs = config.prefs->Entries();
        recorded.board =
            platform::Files::ReadText(config.dataDir + game::StorageManager::FILE_NAME);
        recorded.services = RecordServices(config.dataDir);
        config.input =
            std::make_unique<platform::RecordingInput>(std::move(config.input), *recorder_);
    }

    seed_ = config.seed;
    engine_ = std::make_unique<platform::Engine>(std::move(config));
    if (!opt.clock && opt.clockInstant) engine_->GetClock().UseInstant(*opt.clockInstant, 0);
    scenes::SceneSettings settings;
    settings.developer = opt.developer;
    scenes::RegisterScenes(*engine_, settings);
    std::string start = opt.scene.empty() ? scenes::FirstScene(*engine_) : opt.scene;
    if (!engine_->HasScene(start)) {
        std::cerr << "mergelane: no scene named '" << start << "'\n";
        return CommandLine::USAGE_ERROR;
    }
    if (recorder_) {
        recorded.scene = start;
        std::string error;
        if (!recorder_->Open(opt.record, recorded, error)) {
            std::cerr << "mergelane: " << error << "\n";
            return 1;
        }
        engine_->Provide<platform::InputRecordSink>(recorder_.get());
    }
    engine_->LoadSceneNow(start);
    return 0;
}

}  // namespace app
