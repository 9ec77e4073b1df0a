// A UI on/off switch.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/ui/EventSystem.h"

namespace platform {

/// A switch over its object's UiRect; a click (a touch that begins and ends on it) flips `isOn`
/// and tells the listeners. With `showSwitch` it is drawn as a pill with a sliding knob;
/// without, its child objects draw it.
class Toggle : public Behaviour {
public:
    bool interactable = true;
    bool showSwitch = true;
    Color onColor{0.3f, 0.78f, 0.42f, 1};
    Color offColor{0.62f, 0.65f, 0.7f, 1};

    bool IsOn() const { return isOn_; }
    /// Sets the state; listeners hear of a change unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    void AddListener(std::function<void(bool)> handler) { onChange_.push_back(std::move(handler)); }
    bool Click();
    /// Where the drawn knob is, 0 (off) to 1 (on); it slides over a fraction of a second.
    float KnobPosition() const { return knob_; }

    int ExecutionOrder() const override { return -1000; }
    void Update() override;

private:
    bool isOn_ = true;
    float knob_ = 1;
    std::vector<std::function<void(bool)>> onChange_;
    EventSystem::Press press_;
};

}  // namespace platform
