// What every part of one engine shares, reachable from the thread the engine runs on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Assert.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineStore.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/Random.h"
#include "platform/engine/RuntimePlatform.h"

namespace platform {

class Scene;
class Scheduler;

/// What a context starts from.
struct ContextSettings {
    std::uint32_t seed = 1;
    /// Folder of the preference store and the board file.
    std::string dataDir;
    /// Folder of the packaged resources.
    std::string assetsDir;
    int screenWidth = 540;
    int screenHeight = 960;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    /// Pass http/https addresses to the system (false in tests: they are only recorded).
    bool openUrls = false;
};

/// The ground every subsystem stands on: the scene and its scheduler, time, random draws, the
/// local clock, the screen, the application's requests, the per-engine store, and the services
/// the engine above hands in (physics world, input state, tweens, audio, preferences), which the
/// subsystems reach as Service<T>() without knowing who made them.
///
/// A context is current on the thread that made it until it goes, so two engines on two threads
/// never see each other's state; a context made while another is current on the same thread
/// hides it until then.
class EngineContext {
public:
    explicit EngineContext(ContextSettings settings);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The context of this thread, or nullptr when no engine runs on it.
    static EngineContext* Current();
    /// The context of this thread; one must exist.
    static EngineContext& Running();

    EngineStore& Store() { return store_; }

    /// Makes `service` the one this engine's code reaches as Service<T>().
    template <class T>
    void Provide(T* service) {
        store_.Get<T*>() = service;
    }
    /// The service of type T handed in with Provide, or nullptr.
    template <class T>
    T* FindService() const {
        T* const* found = store_.Find<T*>();
        return found ? *found : nullptr;
    }
    template <class T>
    T& Service() const {
        T* service = FindService<T>();
        MERGELANE_ASSERT(service != nullptr, "the engine has no such service");
        return *service;
    }

    Scene& GetScene() { return *scene_; }
    const Scene& GetScene() const { return *scene_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    RandomSource& GetRandom() { return random_; }
    LocalClock& GetClock() { return clock_; }
    const FrameTime& GetTime() const { return time_; }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& AssetsDir() const { return assetsDir_; }
    RuntimePlatform Platform() const { return platform_; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    /// Sizes below one pixel count as one.
    void SetScreenSize(int w, int h);

    /// Loads `name` at the end of the current frame. The last request of a frame wins.
    void RequestLoadScene(const std::string& name) { pendingScene_ = name; }
    const std::optional<std::string>& PendingScene() const { return pendingScene_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool OpensUrls() const { return openUrls_; }
    std::vector<std::string>& OpenedUrls() { return openedUrls_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool KeepScreenAwake() const { return keepAwake_; }
    void SetKeepScreenAwake(bool on) { keepAwake_ = on; }

protected:
    /// The frame's owner advances time and takes scene requests.
    FrameTime& MutableTime() { return time_; }
    std::optional<std::string> TakePendingScene();
    /// Destroys every object of the scene, before the services their behaviours unregister
    /// from go.
    void DestroyScene();

private:
    EngineStore store_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    RandomSource random_;
    LocalClock clock_;
    FrameTime time_;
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
    EngineContext* previous_;
};

}  // namespace platform
