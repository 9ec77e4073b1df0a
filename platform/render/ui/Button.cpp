#include "platform/render/ui/Button.h"

namespace platform {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Copy: a handler may change the listeners (or load another scene).
    std::vector<std::function<void()>> handlers = onClick_;
    for (auto& h : handlers) h();
    return true;
}

}  // namespace platform
