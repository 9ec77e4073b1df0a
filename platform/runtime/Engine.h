// The engine: owns the subsystems and the scene, and runs the frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/services/Services.h"

namespace platform {

class Scene;
class PhysicsWorld;
class InputState;
class InputBackend;
class PreferenceStore;
class TweenSystem;
class AudioSystem;
class RenderBackend;
class Behaviour;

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

/// Makes the subsystems, hands them to the context they share, and runs frames. An engine is
/// current on the thread that made it; the static facades (Time, Random, Clock, PlayerPrefs,
/// Input, SceneManager, Application, Screen) reach that one, so engines on different threads
/// play independent games.
class Engine : public EngineContext {
public:
    explicit Engine(EngineConfig config);
    ~Engine();

    static Engine& Current();
    static bool HasCurrent();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// Clears the scene and builds `name` at once (for start-up and tests); false if unknown.
    bool LoadSceneNow(const std::string& name);

    /// One frame of `deltaTime` seconds, in the order of the architecture's frame list.
    void RunFrame(float deltaTime);
    /// Frames of 1/60 s.
    void RunFrames(int count);
    /// Frames of 1/60 s until `seconds` of game time have passed.
    void RunSeconds(double seconds);

    PhysicsWorld& GetPhysics() { return *physics_; }
    InputState& GetInput() { return *inputState_; }
    TweenSystem& GetTweens() { return *tweens_; }
    AudioSystem& GetAudio() { return *audio_; }
    RenderBackend* GetRender() { return render_.get(); }
    PreferenceStore& GetPrefs() { return *prefs_; }
    Services& GetServices() { return *services_; }

    /// Replaces the input backend (the drive protocol feeds touches through its own).
    void SetInputBackend(std::unique_ptr<InputBackend> input);
    /// Replaces the renderer (nullptr: draw nothing), so a run can play headless up to a moment
    /// and only then draw it.
    void SetRenderBackend(std::unique_ptr<RenderBackend> render);

private:
    void ReadInput();
    void StepPhysics();
    void RunFixedStep();
    /// Starts that are due, then `hook` of every started, active and enabled behaviour in run
    /// order.
    void RunPhase(void (Behaviour::*hook)());
    void RunTimedWork();
    void AdvanceTweens();
    void Draw();
    void EndOfFrame();

    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<InputState> inputState_;
    std::unique_ptr<InputBackend> input_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderBackend> render_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Services> services_;
    std::map<std::string, SceneBuilder> builders_;
    /// The run order of the phase being run; kept to spare an allocation per phase.
    std::vector<Behaviour*> runBuffer_;
    double fixedAccumulator_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace platform
