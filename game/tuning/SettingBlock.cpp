// A row of the tuning panel.
#include "game/tuning/SettingBlock.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/ObjectRef.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"

namespace game {

// Four significant digits hide the rounding error that repeated 0.1 steps leave in a float:
// 0.3000001 shows as "0.3". NaN and infinity show as "0".
std::string SettingBlock::Format(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}

void SettingBlock::SetMethod(std::function<void()> actionLeft, std::function<void()> actionRight,
                             std::function<float()> read) {
    read_ = std::move(read);
    const platform::ObjectRef<SettingBlock> self(this);
    // Runs the action first and reads the value back after it, so the row shows the result of the
    // press. The row is looked up once the action is done, so an action that destroys it leaves
    // nothing to refresh.
    auto then = [self](std::function<void()> action) {
        return [self, action = std::move(action)] {
            action();
            if (SettingBlock* row = self.Get(); row && row->read_) {
                row->value = row->read_();
                row->Show();
            }
        };
    };
    if (platform::Button* b = btnLeft.Get()) b->AddListener(then(std::move(actionLeft)));
    if (platform::Button* b = btnRight.Get()) b->AddListener(then(std::move(actionRight)));
    if (read_) value = read_();
    Show();
}

// Changes only the number on show; the next button press replaces it with what `read_` gives.
void SettingBlock::Up(float up) {
    value += up;
    Show();
}

void SettingBlock::Down(float down) {
    value -= down;
    Show();
}

void SettingBlock::Show() {
    if (platform::Text* t = valueTex.Get()) t->text = Format(value);
}

}  // namespace game
