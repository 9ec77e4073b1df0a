// Toggle clicks from touches, and the knob's slide.
#include "platform/render/ui/Toggle.h"
#include "platform/engine/EngineContext.h"

#include <algorithm>

namespace platform {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (!notify) return;
    // The copy lets a handler add listeners without upsetting the loop. The state is already
    // changed, so handlers calling IsOn see the new value.
    auto handlers = onChange_;
    for (auto& h : handlers) h(on);
}

bool Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Update() {
    const bool clicked = interactable && EventSystem::TrackPress(*this, press_);
    if (!interactable) press_ = {};
    const float target = isOn_ ? 1.0f : 0.0f;
    // At 8 per second the full slide takes 0.125 seconds; the min and max below stop it exactly at
    // the target.
    const float step = GetEngine().GetTime().deltaTime * 8.0f;
    knob_ = knob_ < target ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
    if (clicked) Click();
}

}  // namespace platform
