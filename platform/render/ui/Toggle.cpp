#include "platform/render/ui/Toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (!notify) return;
    auto handlers = onChange_;
    for (auto& h : handlers) h(on);
}

bool Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace platform
