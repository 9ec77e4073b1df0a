// Button clicks from touches, and the squeeze spring that shows a press.
#include "platform/render/ui/Button.h"
#include "platform/engine/EngineContext.h"

#include <algorithm>

namespace platform {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Copy: a handler may change the listeners (or load another scene).
    std::vector<std::function<void()>> handlers = onClick_;
    for (auto& h : handlers) h();
    return true;
}

void Button::Update() {
    const bool clicked = interactable && EventSystem::TrackPress(*this, press_);
    if (!interactable) press_ = {};
    pressed = interactable && EventSystem::IsHeld(*this, press_);
    // A stiff, lightly damped spring: quick to press, a small overshoot on release.
    const float dt = std::min(GetEngine().GetTime().deltaTime, 0.05f);
    const float target = pressed ? 1.0f : 0.0f;
    squeezeSpeed_ += ((target - squeeze_) * 600.0f - squeezeSpeed_ * 28.0f) * dt;
    squeeze_ += squeezeSpeed_ * dt;
    if (clicked) Click();
}

void Button::OnDisable() {
    press_ = {};
    pressed = false;
    squeeze_ = squeezeSpeed_ = 0;
}

}  // namespace platform
