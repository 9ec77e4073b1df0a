// The engine: owns the scene, the subsystems and the frame function.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Random.h"
#include "platform/services/Services.h"

namespace platform {

class Scene;
class Scheduler;
class PhysicsWorld;
class InputState;
class InputBackend;
class PreferenceStore;
class TweenSystem;
class AudioSystem;
class RenderBackend;
class Behaviour;

/// Game time of the running frame.
struct FrameTime {
    /// Seconds of game time since the engine started, at the start of this frame's work.
    double time = 0;
    /// Length of the running frame in seconds (the step length inside a physics step).
    float deltaTime = 0;
    /// Length of one physics step, 0.02 s.
    float fixedDeltaTime = 0.02f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// Where the game runs; services that exist only on the phone check it.
enum class RuntimePlatform { Desktop, Android };

/// Everything the engine is made from. Backends left empty are the headless ones.
struct EngineConfig {
    std::uint32_t seed = 1;
    /// Start of the local clock; the system clock when empty.
    std::optional<LocalDateTime> clockStart;
    /// Folder of the preference store and the board file.
    std::string dataDir;
    /// Folder of the packaged resources.
    std::string assetsDir;
    /// The preference store; an in-memory one when empty.
    std::unique_ptr<PreferenceStore> prefs;
    int screenWidth = 540;
    int screenHeight = 960;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    /// Pass http/https addresses to the system (false in tests: they are only recorded).
    bool openUrls = false;
    std::unique_ptr<InputBackend> input;
    std::unique_ptr<RenderBackend> render;
    std::unique_ptr<AudioSystem> audio;
    /// The outside services; the platform's own, with records in `dataDir`, when empty.
    std::unique_ptr<Services> services;
};

/// Builds the objects of one scene into the (already cleared) object store.
using SceneBuilder = std::function<void(Scene&)>;

/// Owns the scene and every subsystem, and runs frames. An engine is current on the thread that
/// made it; the static facades (Time, Random, Clock, PlayerPrefs, Input, SceneManager,
/// Application, Screen) reach that one, so engines on different threads play independent games.
class Engine : public EngineContext {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// Clears the scene and builds `name` at once (for start-up and tests); false if unknown.
    bool LoadSceneNow(const std::string& name);
    /// Loads `name` at the end of the current frame. The last request of a frame wins.
    void RequestLoadScene(const std::string& name);
    const std::optional<std::string>& PendingScene() const { return pendingScene_; }

    /// One frame of `deltaTime` seconds, in the order of the architecture's frame list.
    void RunFrame(float deltaTime);
    /// Frames of 1/60 s.
    void RunFrames(int count);
    /// Frames of 1/60 s until `seconds` of game time have passed.
    void RunSeconds(double seconds);

    Scene& GetScene() { return *scene_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    PhysicsWorld& GetPhysics() { return *physics_; }
    InputState& GetInput() { return *inputState_; }
    TweenSystem& GetTweens() { return *tweens_; }
    AudioSystem& GetAudio() { return *audio_; }
    RenderBackend* GetRender() { return render_.get(); }
    PreferenceStore& GetPrefs() { return *prefs_; }
    Services& GetServices() { return *services_; }
    RandomSource& GetRandom() { return random_; }
    LocalClock& GetClock() { return clock_; }
    const FrameTime& GetTime() const { return time_; }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& AssetsDir() const { return assetsDir_; }
    RuntimePlatform Platform() const { return platform_; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h);

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool OpensUrls() const { return openUrls_; }
    std::vector<std::string>& OpenedUrls() { return openedUrls_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool KeepScreenAwake() const { return keepAwake_; }
    void SetKeepScreenAwake(bool on) { keepAwake_ = on; }

    /// Replaces the input backend (the drive protocol feeds touches through its own).
    void SetInputBackend(std::unique_ptr<InputBackend> input);
    /// Replaces the renderer (nullptr: draw nothing), so a run can play headless up to a moment
    /// and only then draw it.
    void SetRenderBackend(std::unique_ptr<RenderBackend> render);

private:
    void RunFixedStep();
    /// Starts that are due, then `hook` of every started, active and enabled behaviour in run
    /// order.
    void RunPhase(void (Behaviour::*hook)());
    void EndOfFrame();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<InputState> inputState_;
    std::unique_ptr<InputBackend> input_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderBackend> render_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, SceneBuilder> builders_;
    /// The run order of the phase being run; kept to spare an allocation per phase.
    std::vector<Behaviour*> runBuffer_;
    std::optional<std::string> pendingScene_;
    RandomSource random_;
    LocalClock clock_;
    FrameTime time_;
    double fixedAccumulator_ = 0;
    std::string dataDir_;
    std::string assetsDir_;
    RuntimePlatform platform_;
    int screenWidth_;
    int screenHeight_;
    bool quitRequested_ = false;
    bool openUrls_ = false;
    std::vector<std::string> openedUrls_;
    int targetFrameRate_ = 60;
    bool keepAwake_ = false;
    Engine* previous_ = nullptr;
};

/// Frame and physics-step time, as the game's code reads it.
class Time {
public:
    /// The running frame's length; inside a physics step, the step's length.
    static float DeltaTime();
    static float FixedDeltaTime();
    /// Seconds of game time since start.
    static double Now();
    static std::uint64_t FrameCount();
};

/// Scene loading by name, as the game's code reads it.
class SceneManager {
public:
    /// Loads the scene at the end of the current frame.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
};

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

/// Size of the screen (or the headless frame) in pixels.
class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace platform
