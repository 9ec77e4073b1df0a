// One current context per thread.
#include "platform/engine/EngineContext.h"

#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"

namespace platform {

namespace {
// Heads a chain of contexts on each thread: a new context keeps the one it hides in previous_ and
// puts it back when it goes, so nested contexts must be destroyed newest first.
thread_local EngineContext* t_current = nullptr;
}  // namespace

EngineContext::EngineContext(ContextSettings settings)
    : scheduler_(std::make_unique<Scheduler>()),
      random_(settings.seed),
      dataDir_(std::move(settings.dataDir)),
      assetsDir_(std::move(settings.assetsDir)),
      platform_(settings.platform),
      screenWidth_(settings.screenWidth),
      screenHeight_(settings.screenHeight),
      openUrls_(settings.openUrls),
      previous_(t_current) {
    // Set before the scene is built, so code run by the Scene constructor can already reach this
    // context through Current().
    t_current = this;
    scene_ = std::make_unique<Scene>(*this);
}

EngineContext::~EngineContext() {
    // The scene goes while the store is still filled and this context still current, so behaviours
    // being destroyed can look up services.
    DestroyScene();
    store_.Clear();
    if (t_current == this) t_current = previous_;
}

EngineContext* EngineContext::Current() {
    return t_current;
}

EngineContext& EngineContext::Running() {
    MERGELANE_ASSERT(t_current != nullptr, "no engine is running");
    return *t_current;
}

void EngineContext::SetScreenSize(int w, int h) {
    screenWidth_ = w > 0 ? w : 1;
    screenHeight_ = h > 0 ? h : 1;
}

std::optional<std::string> EngineContext::TakePendingScene() {
    std::optional<std::string> next = std::move(pendingScene_);
    // A moved-from optional still holds a value, so without the reset the request would stay
    // pending.
    pendingScene_.reset();
    return next;
}

void EngineContext::DestroyScene() {
    scene_.reset();
}

}  // namespace platform
