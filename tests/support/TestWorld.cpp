// The headless test harness.
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/engine/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace testing_support {

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) {
    // A folder passed in by the caller gets no TempDir, so it outlives this object and a second
    // world can reopen it.
    if (options.dataDir.empty()) {
        temp_ = std::make_unique<TempDir>();
        dataDir_ = temp_->Path();
    } else {
        dataDir_ = options.dataDir;
    }
    platform::EngineConfig config;
    config.seed = options.seed;
    config.clockStart = options.clock;
    config.dataDir = dataDir_;
    config.assetsDir = std::string(MERGELANE_SOURCE_DIR) + "/assets";
    config.prefs = std::move(options.prefs);
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    config.platform = options.platform;
    auto input = std::make_unique<platform::ScriptedInput>();
    // Taken before the move below: the engine then owns the input, so this pointer is valid only
    // as long as engine_.
    input_ = input.get();
    config.input = std::move(input);
    engine_ = std::make_unique<platform::Engine>(std::move(config));
}

TestWorld::~TestWorld() {
    // The engine goes while temp_ still holds its data folder on disk.
    engine_.reset();
}

void TestWorld::Load(const std::string& name, std::function<void(platform::Scene&)> builder) {
    engine_->RegisterScene(name, std::move(builder));
    Load(name);
}

void TestWorld::Load(const std::string& name) {
    engine_->LoadSceneNow(name);
}

void TestWorld::Touch(platform::TouchPhase phase, platform::Vec2 screen) {
    // Queued before the frame runs, so that this frame can pick it up.
    input_->Queue({0, phase, screen});
    engine_->RunFrames(1);
}

int LogLinesStartingWith(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 can match only at the line's start; an empty prefix counts every line.
    for (const auto& line : platform::Log::Lines()) n += line.text.rfind(prefix, 0) == 0;
    return n;
}

std::string BoardRecord(float x, float z, int value, float y) {
    // to_string writes six decimals: BoardRecord(1, 2, 4) gives x 1.000000, y 0.810000, z 2.000000
    // and value 4.
    return R"({"position":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
           R"(,"z":)" + std::to_string(z) + R"(},"quaternion":{"x":0,"y":0,"z":0,"w":1},"value":)" +
           std::to_string(value) + "}";
}

}  // namespace testing_support
