// Scene changes behind a fade: in, load, out, gone.
#include "platform/render/Fade.h"

#include <algorithm>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/UiRect.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

namespace {
// The fade under way in this game; each engine has its own, so games side by side never see
// each other's.
struct RunningFade {
    ObjectRef<Fade> fade;
};

ObjectRef<Fade>& Running() {
    return EngineContext::Running().Store().Get<RunningFade>().fade;
}
}  // namespace

void Fade::LoadScene(const std::string& name, Color color, float seconds) {
    if (IsFading()) {
        Fade& running = *Running();
        Log::Info("Fade to '" + name + "' takes over the fade to '" + running.SceneName() + "'");
        running.GetEngine().Service<TweenSystem>().CancelAll(running.Object());
        running.Begin(name, color, seconds, running.Alpha());
        return;
    }
    Scene& scene = EngineContext::Running().GetScene();
    SceneObject& o = scene.CreateObject("Fade");
    o.SetSurvivesSceneChange(true);
    o.AddBehaviour<UiRect>().layer = LAYER;
    Image& image = o.AddBehaviour<Image>();
    image.sprite = "square";
    image.preserveAspect = false;
    // A touch during a scene change would press a button of the scene that is about to go. Only
    // the UI is held back: world input (a throw) reads touches itself and is not.
    image.raycastTarget = true;
    Fade& fade = o.AddBehaviour<Fade>();
    fade.image_ = image;
    scene.Wake(o);
    fade.Begin(name, color, seconds, 0);
    Running() = fade;
}

bool Fade::IsFading() {
    EngineContext* engine = EngineContext::Current();
    const RunningFade* under = engine ? engine->Store().Find<RunningFade>() : nullptr;
    Fade* running = under ? under->fade.Get() : nullptr;
    return running && !running->Object().IsQueuedForDestruction();
}

void Fade::Begin(std::string sceneName, Color color, float seconds, float from) {
    sceneName_ = std::move(sceneName);
    seconds_ = std::max(0.0f, seconds);
    color.a = from;
    image_->color = color;
    FitScreen();
    TweenSystem& tweens = GetEngine().Service<TweenSystem>();
    auto alpha = [this](float a) { SetAlpha(a); };
    TweenSettings in;
    // A fade taken over part way in covers the rest of the way at the same pace.
    in.duration = seconds_ * (1 - from);
    in.ease = Ease::InOutSine;
    // The overlay survives the load, so its tweens (owned by it) run on into the new scene.
    in.onComplete = [this, alpha, &tweens] {
        SetAlpha(1);
        SceneManager::LoadScene(sceneName_);
        TweenSettings out;
        out.duration = seconds_;
        out.ease = Ease::InOutSine;
        out.onComplete = [this] { Destroy(Object()); };
        tweens.Value(Object(), 1, 0, alpha, std::move(out));
    };
    tweens.Value(Object(), from, 1, alpha, std::move(in));
}

float Fade::Alpha() const {
    return image_ ? image_->color.a : 0.0f;
}

void Fade::SetAlpha(float alpha) {
    if (image_) image_->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void Fade::FitScreen() {
    UiRect* rect = Object().GetBehaviour<UiRect>();
    if (!rect) return;
    const int w = GetEngine().ScreenWidth();
    const int h = GetEngine().ScreenHeight();
    const float s = UiRect::ReferenceScale(w, h);
    rect->anchor = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->position = {};
    // A little over the screen, so rounding never leaves a lit line at an edge.
    rect->size = {static_cast<float>(w) / s + 4, static_cast<float>(h) / s + 4};
}

void Fade::Update() {
    FitScreen();
}

}  // namespace platform
