// A UI button: click handlers in the order they were added, interactable flag, press state.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/ui/EventSystem.h"

namespace platform {

/// Clickable over its object's UiRect. A touch that begins and ends on it clicks it (see
/// EventSystem); the touch coming down presses it first, which the scene shows (a press spring).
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
    /// Press handlers run when a finger comes down on the button, before any click it makes.
    void AddPressListener(std::function<void()> handler) { onPress_.push_back(std::move(handler)); }
    /// Runs the press handlers, if interactable and active; returns whether it did.
    bool Press();

    /// UI runs before the game's behaviours, so a click lands before they read the same touch.
    int ExecutionOrder() const override { return -1000; }
    void Update() override;
    void OnDisable() override;

private:
    std::vector<std::function<void()>> onClick_;
    std::vector<std::function<void()>> onPress_;
    EventSystem::Press press_;
};

}  // namespace platform
