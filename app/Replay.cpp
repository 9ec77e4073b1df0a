// The replay: a data folder as the recording found it, the recorded start, then every frame's
// input and time step in order.
#include "app/Replay.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <thread>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Recording.h"
#include "app/RunModes.h"
#include "app/Signals.h"
#include "game/automation/GameProbe.h"
#include "game/persistence/StorageManager.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/engine/EngineContext.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "platform/storage/TemporaryFolder.h"

namespace app {

namespace {

/// The recording's frames as input. A window's own input is still read, so its close button
/// ends the replay, but its touches are not the game's.
class ReplayInput : public platform::InputBackend {
public:
    // Keeps a reference to `frames`, so the map must outlive this object. `window` may be null,
    // and `size` holds until a frame brings its own.
    ReplayInput(const std::map<std::uint64_t, RecordedFrame>& frames,
                std::unique_ptr<platform::InputBackend> window, std::pair<int, int> size)
        : frames_(frames), window_(std::move(window)), size_(size) {}

    // Looks the engine's current frame count up in the recording. A frame with no entry leaves the
    // touches, keys and pointer in `state` as they came.
    void Poll(platform::InputState& state) override {
        if (window_) {
            platform::InputState ignored;
            window_->Poll(ignored);
        }
        platform::EngineContext& engine = platform::EngineContext::Running();
        auto it = frames_.find(engine.GetTime().frameCount);
        if (it != frames_.end()) {
            const RecordedFrame& frame = it->second;
            // A recording names a size only when it changed, so the value is kept in `size_`: with
            // 720x1280 at frame 40, frame 41 still gets 720x1280.
            if (frame.size) size_ = *frame.size;
            state.touches = frame.touches;
            state.keysDown.insert(frame.keys.begin(), frame.keys.end());
            // With several touches the pointer takes the last one's position; with none it stays
            // where it was.
            if (!state.touches.empty()) state.pointer = state.touches.back().position;
        }
        // Every frame, as a window that was resized under the replay would change it.
        engine.SetScreenSize(size_.first, size_.second);
    }

private:
    const std::map<std::uint64_t, RecordedFrame>& frames_;
    std::unique_ptr<platform::InputBackend> window_;
    std::pair<int, int> size_;
};

/// The data folder as the recorded game found it.
bool FillDataFolder(const RecordingStart& start, const std::string& folder) {
    {
        // The inner block ends `prefs` before the board and the services records are written.
        auto prefs = platform::SqlitePreferenceStore::Open(folder);
        for (const auto& [key, value] : start.prefs) prefs->Set(key, value);
    }
    // No board in the recording is no failure: no file is written. A board that is present but
    // empty still makes an empty file.
    if (start.board && !platform::Files::WriteTextAtomic(folder + game::StorageManager::FILE_NAME,
                                                         *start.board, false))
        return false;
    return RestoreServices(start.services, folder);
}

}  // namespace

// The order of the locals matters: `rec` and `folder` are declared before `session`, so they are
// destroyed after it, and the input's reference into `rec->frames` and the data folder's path hold
// as long as the game does.
int RunReplay(const Options& opt, const std::string& program) {
    std::string error;
    std::optional<Recording> rec = ReadRecording(opt.replay, MERGELANE_VERSION, error);
    if (!rec) {
        std::cerr << "mergelane: " << error << "\n";
        return CommandLine::USAGE_ERROR;
    }
    platform::TemporaryFolder folder("mergelane-replay");
    if (folder.Path().empty() || !FillDataFolder(rec->start, folder.Path())) {
        std::cerr << "mergelane: cannot make the replay's data folder\n";
        return 1;
    }
    // Done before the session opens, so that local times are worked out in the recorded zone from
    // the start. An empty zone leaves the process's own.
    if (!rec->start.zone.empty()) {
        setenv("TZ", rec->start.zone.c_str(), 1);
        tzset();
    }

    Options play;
    play.dataDir = folder.Path();
    play.seed = rec->start.seed;
    if (rec->start.clock) play.clock = platform::LocalDateTime::ParseIso(*rec->start.clock);
    play.clockInstant = rec->start.instant;
    play.phone = rec->start.phone;
    play.developer = rec->start.developer;
    play.scene = rec->start.scene;
    play.windowWidth = rec->start.width;
    play.windowHeight = rec->start.height;
    play.headless = opt.headless;
    play.screenshot = opt.screenshot;
    // A recording that was cut off has no end frame, so its last named frame stands in. `until`
    // can only shorten the replay: with an end of 500, 200 stops at 200 and 900 still stops at
    // 500.
    const std::uint64_t end = rec->endFrame.value_or(rec->lastFrame);
    const std::uint64_t last = opt.until ? std::min(*opt.until, end) : end;
    // A replay that cannot open its window says so rather than playing something else.
    play.frames = static_cast<int>(std::min<std::uint64_t>(last, INT_MAX));

    CatchQuitSignals();
    GameSession session;
    session.replaceInput = [&](std::unique_ptr<platform::InputBackend> window) {
        return std::make_unique<ReplayInput>(rec->frames, std::move(window),
                                             std::pair{rec->start.width, rec->start.height});
    };
    if (int failed = session.Open(play, program)) return failed;
    platform::Engine& engine = session.GetEngine();
    // Recorded drive commands are carried out as the drive protocol did.
    platform::ScriptedInput noTouches;
    platform::DriveProtocol actions(engine, noTouches, &game::GameProbe::Fill);

    using Clock = std::chrono::steady_clock;
    const bool paced = session.GetWindow() != nullptr && !opt.headless;
    // Holds until the first recorded step; after that, a frame without an entry reuses the latest
    // one.
    float step = 1.0f / 60.0f;
    std::uint64_t frame = 0;
    while (frame < last && !engine.QuitRequested()) {
        // Counted up first, so frames number from 1: an action keyed 5 is carried out after four
        // frames have run and before the fifth.
        ++frame;
        auto [from, to] = rec->actions.equal_range(frame);
        for (auto it = from; it != to; ++it) {
            auto answer = platform::JsonValue::Parse(actions.Handle(it->second));
            const platform::JsonValue* ok = answer ? answer->Find("ok") : nullptr;
            // An answer that is not JSON, or has no true `ok`, only earns a warning; the replay
            // goes on.
            if (!ok || !ok->AsBool().value_or(false))
                std::cerr << "mergelane: the recorded action " << it->second << " before frame "
                          << frame << " did not take\n";
        }
        if (auto it = rec->frames.find(frame); it != rec->frames.end()) step = it->second.deltaTime;
        auto started = Clock::now();
        engine.RunFrame(step);
        QuitIfSignalled();
        // Measured from before the frame ran, so the time it took counts towards the step: a 16 ms
        // step whose frame took 5 ms sleeps about 11 ms.
        if (paced) std::this_thread::sleep_until(started + std::chrono::duration<double>(step));
    }

    platform::JsonValue state = GameState(engine);
    const std::string hash = StateHash(state);
    // False when the recording was cut off, or when `until` or a quit stopped the replay sooner;
    // there is then no hash to compare, and the exit code does not depend on the state.
    const bool atEnd = rec->endFrame && frame == *rec->endFrame;
    platform::JsonValue line = platform::JsonValue::MakeObject()
                                   .Set("frame", static_cast<std::int64_t>(frame))
                                   .Set("hash", hash);
    if (atEnd) line.Set("recorded", rec->endHash).Set("match", hash == rec->endHash);
    // Moved from only here, after the hash has been taken from it.
    if (!atEnd) line.Set("state", std::move(state));
    std::cout << line.Dump() << std::endl;
    // Comes before the mismatch is reported, so a replay that ended differently still leaves its
    // picture.
    if (!opt.screenshot.empty())
        if (int failed = WriteScreenshot(session, opt.screenshot)) return failed;
    if (atEnd && hash != rec->endHash) {
        std::cerr << "mergelane: the replay ended in another state than the recorded game\n";
        return 1;
    }
    return 0;
}

}  // namespace app
