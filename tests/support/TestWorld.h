// The test harness: a headless engine with a temporary data folder, a fixed clock and a seed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/TemporaryFolder.h"

namespace testing_support {

/// A fresh temporary folder for one test, removed with everything in it when the object goes.
class TempDir : public platform::TemporaryFolder {
public:
    TempDir() : platform::TemporaryFolder("mergelane-test") {}
};

/// Builds a scene headless and steps it. Touches and keys go through `Input()`; each frame is
/// 1/60 s, each physics step 0.02 s.
class TestWorld {
public:
    struct Options {
        std::uint32_t seed = 1;
        /// A Wednesday noon: outside the weekly tournament.
        platform::LocalDateTime clock{2027, 1, 6, 12, 0, 0, 3};
        /// The preference store; in-memory when empty.
        std::unique_ptr<platform::PreferenceStore> prefs;
        /// Use this data folder instead of a fresh temporary one (to reopen a store).
        std::string dataDir;
        int screenWidth = 540;
        int screenHeight = 960;
        /// Android runs the simulated phone services.
        platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop;
    };

    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();

    platform::Engine& Engine() { return *engine_; }
    platform::Scene& Scene() { return engine_->GetScene(); }
    platform::ScriptedInput& Input() { return *input_; }
    const std::string& DataDir() const { return dataDir_; }

    /// Registers `builder` as scene `name` and loads it at once.
    void Load(const std::string& name, std::function<void(platform::Scene&)> builder);
    /// Loads a scene registered before (for instance by the game's scene list).
    void Load(const std::string& name);
    void Frames(int n) { engine_->RunFrames(n); }
    void Seconds(double s) { engine_->RunSeconds(s); }
    /// One frame with a touch of finger 0 at a screen point.
    void Touch(platform::TouchPhase phase, platform::Vec2 screen);

private:
    std::unique_ptr<TempDir> temp_;
    std::string dataDir_;
    platform::ScriptedInput* input_ = nullptr;
    std::unique_ptr<platform::Engine> engine_;
};

/// How many lines of the log so far start with `prefix`.
int LogLinesStartingWith(const std::string& prefix);

/// One cube's record as the board file holds it: upright, at (x, y, z), of `value`.
std::string BoardRecord(float x, float z, int value, float y = 0.81f);

}  // namespace testing_support
