// A UI on/off switch.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace platform {

/// A switch over its object's UiRect; a click flips `isOn` and tells the listeners.
class Toggle : public Behaviour {
public:
    bool interactable = true;

    bool IsOn() const { return isOn_; }
    /// Sets the state; listeners hear of a change unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    void AddListener(std::function<void(bool)> handler) { onChange_.push_back(std::move(handler)); }
    bool Click();

private:
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> onChange_;
};

}  // namespace platform
