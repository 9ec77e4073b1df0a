// A UI button: click handlers in the order they were added, interactable flag, press state.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace platform {

/// Clickable over its object's UiRect. A touch that begins and ends on it clicks it.
class Button : public Behaviour {
public:
    bool interactable = true;
    /// Held down by a finger right now (the renderer draws it darker).
    bool pressed = false;

    /// Handlers run in the order they were added.
    void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick_.clear(); }
    /// Runs the handlers, if interactable and active; returns whether it did.
    bool Click();
    std::size_t ListenerCount() const { return onClick_.size(); }

private:
    std::vector<std::function<void()>> onClick_;
};

}  // namespace platform
