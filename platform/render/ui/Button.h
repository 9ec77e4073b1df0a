// A UI button: click handlers in the order they were added, interactable flag, press state.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/ui/EventSystem.h"

namespace platform {

/// Clickable over its object's UiRect. A touch that begins and ends on it clicks it (see
/// EventSystem); while held it squeezes slightly and springs back when let go.
class Button : public Behaviour {
public:
    bool interactable = true;
    /// Held down by a finger over it right now.
    bool pressed = false;

    /// Handlers run in the order they were added.
    void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick_.clear(); }
    /// Runs the handlers, if interactable and active; returns whether it did.
    bool Click();
    std::size_t ListenerCount() const { return onClick_.size(); }

    /// How much the drawn button is squeezed: 1 at rest, a little less while pressed, a little
    /// more for a moment as it springs back.
    float PressScale() const { return 1.0f - 0.08f * squeeze_; }

    /// UI runs before the game's behaviours, so a click lands before they read the same touch.
    int ExecutionOrder() const override { return -1000; }
    void Update() override;
    void OnDisable() override;

private:
    std::vector<std::function<void()>> onClick_;
    EventSystem::Press press_;
    float squeeze_ = 0;
    float squeezeSpeed_ = 0;
};

}  // namespace platform
