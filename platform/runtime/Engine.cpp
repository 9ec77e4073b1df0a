// The frame function: the subsystems in the order of the frame list.
#include "platform/runtime/Engine.h"

#include <algorithm>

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
// Each thread has its own current engine, so engines on different threads do not replace one
// another.
thread_local Engine* t_current = nullptr;
// The frame length RunFrames and RunSeconds feed in. They never wait for real time, so simulated
// time passes as fast as the frames can run.
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;

// The base class is built before the members, so it takes copies here while the config is still
// whole; the constructor then moves the backends out of it.
ContextSettings SettingsOf(const EngineConfig& config) {
    ContextSettings s;
    s.seed = config.seed;
    s.dataDir = config.dataDir;
    s.assetsDir = config.assetsDir;
    s.screenWidth = config.screenWidth;
    s.screenHeight = config.screenHeight;
    s.platform = config.platform;
    s.openUrls = config.openUrls;
    return s;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : EngineContext(SettingsOf(config)),
      physics_(std::make_unique<PhysicsWorld>()),
      inputState_(std::make_unique<InputState>()),
      input_(std::move(config.input)),
      tweens_(std::make_unique<TweenSystem>()),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<AudioSystem>()),
      render_(std::move(config.render)),
      prefs_(config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPreferenceStore>()),
      previous_(t_current) {
    // The engine that was current is kept in previous_ and comes back when this one is destroyed,
    // so engines can nest on a thread.
    t_current = this;
    if (config.clockStart) GetClock().UseFixed(*config.clockStart, 0);
    // Services handed in by the config win; otherwise the platform decides, and anything but
    // Android gets the desktop set. Platform and the directories come from the base class, which
    // is ready by now.
    services_ = config.services ? std::move(config.services)
                : Platform() == RuntimePlatform::Android
                    ? Services::SimulatedPhone(DataDir(), AssetsDir())
                    : Services::Desktop(DataDir(), AssetsDir());
    // What the subsystems' components and facades reach through the context.
    Provide<PhysicsWorld>(physics_.get());
    Provide<InputState>(inputState_.get());
    Provide<TweenSystem>(tweens_.get());
    Provide<AudioSystem>(audio_.get());
    Provide<PreferenceStore>(prefs_.get());
    Provide<Services>(services_.get());
    // This pointer is null when the config brought no render backend.
    Provide<RenderBackend>(render_.get());
}

Engine::~Engine() {
    // Objects go before the subsystems their behaviours unregister from.
    DestroyScene();
    // Then what the game kept in the engine (manager handles, tuning, services), while the
    // subsystems a service might still use are here.
    Store().Clear();
    // Skipped if a newer engine has become current, so destroying an outer engine first does not
    // take that place from the inner one.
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
    // Registering a name again replaces its earlier builder.
    builders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return builders_.count(name) > 0;
}

// An unknown name is found out before anything is cleared, so a failed load leaves the present
// scene as it was.
bool Engine::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added");
        return false;
    }
    GetScene().Clear(name);
    it->second(GetScene());
    // Waking comes after the builder has returned, so the scene is fully built by then.
    GetScene().WakeAllPending();
    return true;
}

void Engine::SetInputBackend(std::unique_ptr<InputBackend> input) {
    input_ = std::move(input);
}

void Engine::SetRenderBackend(std::unique_ptr<RenderBackend> render) {
    render_ = std::move(render);
    // The assignment above destroys the old backend, so the context must be given the new pointer
    // or it would keep a dangling one.
    Provide<RenderBackend>(render_.get());
}

// The order matters: input is read first so that the hooks see this frame's touches, drawing
// follows the tweens so it shows their latest values, and removal and scene changes wait until the
// end.
void Engine::RunFrame(float deltaTime) {
    FrameTime& time = MutableTime();
    time.frameCount++;
    time.time += deltaTime;
    time.deltaTime = deltaTime;

    ReadInput();
    StepPhysics();
    RunPhase(&Behaviour::Update);
    RunTimedWork();
    AdvanceTweens();
    Draw();
    EndOfFrame();
}

void Engine::ReadInput() {
    inputState_->BeginFrame();
    if (input_) input_->Poll(*inputState_);
}

void Engine::StepPhysics() {
    const float step = GetTime().fixedDeltaTime;
    fixedAccumulator_ += GetTime().deltaTime;
    // Time left over carries into the next frame. With a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01; a frame shorter than the step may run none. The tolerance lets a sum
    // that rounding left just short still count as a full step.
    while (fixedAccumulator_ >= step - 1e-7) {
        fixedAccumulator_ -= step;
        RunFixedStep();
    }
}

void Engine::RunFixedStep() {
    FrameTime& time = MutableTime();
    time.inFixedStep = true;
    // During a fixed step deltaTime holds the fixed step, so code reading it gets the right value
    // in FixedUpdate and in physics callbacks. The frame's own value must be put back afterwards,
    // as Update and the tweens use it.
    const float frameDelta = time.deltaTime;
    time.deltaTime = time.fixedDeltaTime;

    RunPhase(&Behaviour::FixedUpdate);
    std::vector<PhysicsEvent> events = physics_->Step(time.fixedDeltaTime);
    // Events are delivered only after Step has returned, so their handlers do not run in the
    // middle of the simulation.
    PhysicsWorld::Deliver(events);

    time.deltaTime = frameDelta;
    time.inFixedStep = false;
}

void Engine::RunPhase(void (Behaviour::*hook)()) {
    Scene& scene = GetScene();
    scene.RunPendingStarts();
    // A copy: hooks may add behaviours, which changes the scene's list.
    if (hook != &Behaviour::Update) {
        runBuffer_ = scene.RunOrder(hook);
        for (Behaviour* b : runBuffer_)
            if (b->HasStarted() && b->IsActiveAndEnabled()) (b->*hook)();
        return;
    }
    // Most behaviours of a scene sit on hidden objects (pooled cubes, closed panels); only the
    // live ones can be due, until an update enables another. Then the rest of the pass goes over
    // the whole run order from there, as a pass over all of it would have: what was added since
    // has not started, so the two passes call the same updates.
    runBuffer_ = scene.LiveUpdateOrder();
    const std::uint64_t goneLive = scene.UpdatesGoneLive();
    for (std::size_t i = 0; i < runBuffer_.size(); ++i) {
        Behaviour* b = runBuffer_[i];
        if (b->HasStarted() && b->IsActiveAndEnabled()) b->Update();
        if (scene.UpdatesGoneLive() == goneLive) continue;
        const std::vector<Behaviour*>& all = scene.RunOrder(hook);
        runBuffer_.assign(std::upper_bound(all.begin(), all.end(), b, &Scene::RunsBefore),
                          all.end());
        for (Behaviour* rest : runBuffer_)
            if (rest->HasStarted() && rest->IsActiveAndEnabled()) rest->Update();
        return;
    }
}

void Engine::RunTimedWork() {
    // What the outside services answered comes in first, as their callbacks are timed work too.
    services_->Pump(GetTime().time, GetTime().frameCount);
    GetScheduler().RunDue(GetTime().time, GetTime().frameCount);
}

void Engine::AdvanceTweens() {
    tweens_->Advance(GetTime().deltaTime);
}

void Engine::Draw() {
    // Without a backend the frame still runs in full, only nothing is drawn.
    if (render_) render_->Render(GetScene());
}

void Engine::EndOfFrame() {
    GetScene().DestroyQueued();
    if (std::optional<std::string> next = TakePendingScene()) LoadSceneNow(*next);
    // Last, so the plays of the whole frame are in: a loop asked for now gets its first slice.
    audio_->Update();
}

void Engine::RunFrames(int count) {
    // Quitting is checked between frames, so the frame that asks for it still finishes.
    for (int i = 0; i < count && !QuitRequested(); ++i) RunFrame(HEADLESS_FRAME);
}

void Engine::RunSeconds(double seconds) {
    // The small allowance keeps a total that lands a rounding error short of the end from costing
    // one more frame.
    double end = GetTime().time + seconds - 1e-9;
    while (GetTime().time < end && !QuitRequested()) RunFrame(HEADLESS_FRAME);
}

}  // namespace platform
