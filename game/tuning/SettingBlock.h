// One row of the tuning panel: a number between a decreasing and an increasing button.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class SettingBlock : public platform::Behaviour {
public:
    float value = 0;
    platform::ObjectRef<platform::Text> valueTex;
    platform::ObjectRef<platform::Button> btnLeft;
    platform::ObjectRef<platform::Button> btnRight;

    /// Adds the two actions to the buttons' handlers and shows what `read` gives, now and after
    /// every press, so the row follows the value it changes.
    void SetMethod(std::function<void()> actionLeft, std::function<void()> actionRight,
                   std::function<float()> read);
    void Up(float up);
    void Down(float down);

    /// Plain decimal text: "45", "0.25".
    static std::string Format(float value);

private:
    void Show();

    std::function<float()> read_;
};

}  // namespace game
