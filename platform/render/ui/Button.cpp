// Button presses and clicks from touches.
#include "platform/render/ui/Button.h"

#include "platform/engine/EngineContext.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

void Run(const std::vector<std::function<void()>>& listeners) {
    // A copy: a handler may change the listeners (or load another scene).
    const auto handlers = listeners;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& h : handlers) h();
}

}  // namespace

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    Run(onClick_);
    return true;
}

bool Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    Run(onPress_);
    return true;
}

void Button::Update() {
    const bool free = press_.finger < 0;
    // Most frames no finger is down and none holds this button: nothing is pressed, held or let
    // go (a press that ended left press_ empty).
    if (free && GetEngine().Service<InputState>().touches.empty()) {
        pressed = false;
        return;
    }
    const bool clicked = interactable && EventSystem::TrackPress(*this, press_);
    if (!interactable) press_ = {};
    pressed = interactable && EventSystem::IsHeld(*this, press_);
    // A tap may come down and go up within one frame: it pressed the button all the same.
    if (free && (press_.finger >= 0 || clicked)) Press();
    if (clicked) Click();
}

void Button::OnDisable() {
    press_ = {};
    pressed = false;
}

}  // namespace platform
