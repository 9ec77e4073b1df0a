// The frame function and the engine's facades.
#include "platform/engine/Engine.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderBackend.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

namespace {
// One pointer per thread: code on a thread where no engine was created finds none, even while
// another thread runs one.
thread_local Engine* t_current = nullptr;
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;
}  // namespace

Engine::Engine(EngineConfig config)
    : scheduler_(std::make_unique<Scheduler>()),
      physics_(std::make_unique<PhysicsWorld>()),
      inputState_(std::make_unique<InputState>()),
      input_(std::move(config.input)),
      tweens_(std::make_unique<TweenSystem>()),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<AudioSystem>()),
      render_(std::move(config.render)),
      prefs_(config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPreferenceStore>()),
      random_(config.seed),
      dataDir_(std::move(config.dataDir)),
      assetsDir_(std::move(config.assetsDir)),
      platform_(config.platform),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight),
      openUrls_(config.openUrls),
      previous_(t_current) {
    // Set before the scene and the services are built, so code they reach while being constructed
    // already finds this engine. The one it replaces was saved in previous_.
    t_current = this;
    scene_ = std::make_unique<Scene>(*this);
    if (config.clockStart) clock_.UseFixed(*config.clockStart, 0);
    // Services handed in by the caller win; otherwise the platform chooses. The directories are
    // read from the members because those of `config` have been moved from.
    services_ = config.services ? std::move(config.services)
                : platform_ == RuntimePlatform::Android ? Services::SimulatedPhone(dataDir_, assetsDir_)
                                                        : Services::Desktop(dataDir_, assetsDir_);
}

Engine::~Engine() {
    // Objects go before the subsystems their behaviours unregister from.
    scene_.reset();
    // Then what the game kept in the engine (manager handles, tuning, services), while the
    // subsystems a service might still use are here.
    Store().Clear();
    // Gives the thread back to the engine that was current before. Nested engines should therefore
    // be destroyed in the reverse order of their creation.
    if (t_current == this) t_current = previous_;
}

Engine& Engine::Current() {
    MERGELANE_ASSERT(t_current != nullptr, "no engine is running");
    return *t_current;
}

bool Engine::HasCurrent() {
    return t_current != nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return builders_.count(name) > 0;
}

// Clears and rebuilds the scene on the spot, so it must not be called from a hook, whose own
// object would go with the old scene; RequestLoadScene waits for the end of the frame. The name is
// looked up before the clearing, so an unknown one leaves the current scene standing.
bool Engine::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added");
        return false;
    }
    scene_->Clear(name);
    it->second(*scene_);
    scene_->WakeAllPending();
    return true;
}

void Engine::RequestLoadScene(const std::string& name) {
    // A single slot: when several scenes are requested in one frame, the last one wins.
    pendingScene_ = name;
}

void Engine::SetInputBackend(std::unique_ptr<InputBackend> input) {
    input_ = std::move(input);
}

void Engine::SetRenderBackend(std::unique_ptr<RenderBackend> render) {
    render_ = std::move(render);
}

void Engine::SetScreenSize(int w, int h) {
    // Keeps each side at 1 or more, so a zero size set here cannot end up as a divisor in an
    // aspect ratio.
    screenWidth_ = w > 0 ? w : 1;
    screenHeight_ = h > 0 ? h : 1;
}

// The clock moves first, so every hook of the frame reads the new time. The order of the phases
// matters to game code: physics has finished before Update runs, and tweens advance after timed
// calls and routines, so one started there moves in the same frame.
void Engine::RunFrame(float deltaTime) {
    time_.frameCount++;
    time_.time += deltaTime;
    time_.deltaTime = deltaTime;

    // 1. Input of this frame.
    inputState_->BeginFrame();
    if (input_) input_->Poll(*inputState_);

    // 2. Fixed physics steps.
    fixedAccumulator_ += deltaTime;
    // Runs as many whole steps as the saved time covers and keeps the rest. With 1/60 s frames and
    // 0.02 s steps, the first frame runs none and the next five run one each. The small tolerance
    // stops rounding from pushing the step due in the sixth frame into the seventh.
    while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        RunFixedStep();
    }

    // 3. Per-frame updates.
    RunPhase(&Behaviour::Update);

    // 4. What the outside services answered, then timed invocations, then routines.
    services_->Pump(time_.time, time_.frameCount);
    scheduler_->RunDue(time_.time, time_.frameCount);

    // 5. Tweens.
    tweens_->Advance(deltaTime);

    // 6. Render.
    if (render_) render_->Render(*scene_);

    // 7. End of frame.
    EndOfFrame();
}

void Engine::RunFixedStep() {
    time_.inFixedStep = true;
    float frameDelta = time_.deltaTime;
    // Code that reads Time::DeltaTime in FixedUpdate or a contact callback gets the step's length.
    // The frame's own value is put back before the updates.
    time_.deltaTime = time_.fixedDeltaTime;

    RunPhase(&Behaviour::FixedUpdate);
    // Contacts are collected during the step and delivered once it is over, so callbacks run while
    // the world is not being stepped.
    std::vector<PhysicsEvent> events = physics_->Step(time_.fixedDeltaTime);
    PhysicsWorld::Deliver(events);

    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
}

// Waiting Starts run first, so a behaviour has started before its first hook. The list lives in
// the member runBuffer_, so a hook must not start another phase from inside this one.
void Engine::RunPhase(void (Behaviour::*hook)()) {
    scene_->RunPendingStarts();
    // A copy: hooks may add behaviours, which changes the scene's list.
    runBuffer_ = scene_->RunOrder(hook);
    // Tested again for each entry, because an earlier hook in the same phase may have disabled
    // this one. The pointers hold through the loop, as Behaviour::Destroy only queues an object
    // and the removal waits for EndOfFrame.
    for (Behaviour* b : runBuffer_)
        if (b->HasStarted() && b->IsActiveAndEnabled()) (b->*hook)();
}

void Engine::EndOfFrame() {
    scene_->DestroyQueued();
    if (pendingScene_) {
        // The name is taken out and the slot emptied before loading, so a request made while the
        // new scene wakes up is kept for the end of the next frame and not wiped.
        std::string next = std::move(*pendingScene_);
        pendingScene_.reset();
        LoadSceneNow(next);
    }
}

// A quit request is looked at between frames, so the frame that makes it still runs to its end.
void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) RunFrame(HEADLESS_FRAME);
}

void Engine::RunSeconds(double seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise add a
    // frame at the end.
    double end = time_.time + seconds - 1e-9;
    while (time_.time < end && !quitRequested_) RunFrame(HEADLESS_FRAME);
}

// These facades go through Engine::Current, so they need a live engine on the calling thread.
// Inside a fixed step this returns the step's length.
float Time::DeltaTime() {
    return Engine::Current().GetTime().deltaTime;
}
float Time::FixedDeltaTime() {
    return Engine::Current().GetTime().fixedDeltaTime;
}
double Time::Now() {
    return Engine::Current().GetTime().time;
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().GetTime().frameCount;
}

// Only files the request. Until the end of the frame the old scene goes on running and
// ActiveSceneName still returns its name.
void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().RequestLoadScene(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().GetScene().Name();
}

int Screen::Width() {
    return Engine::Current().ScreenWidth();
}
int Screen::Height() {
    return Engine::Current().ScreenHeight();
}

void Application::Quit() {
    Engine::Current().RequestQuit();
}
RuntimePlatform Application::Platform() {
    return Engine::Current().Platform();
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().SetTargetFrameRate(fps);
}
void Application::SetKeepScreenAwake(bool on) {
    Engine::Current().SetKeepScreenAwake(on);
}

}  // namespace platform
