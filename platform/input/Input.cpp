// The frame's touches, and the scripted backend that tests and the driver feed.
#include "platform/input/Input.h"

#include "platform/engine/Engine.h"

namespace platform {

void ScriptedInput::Poll(InputState& state) {
    state.touches = std::move(queued_);
    queued_.clear();
    state.keysDown = std::move(keys_);
    keys_.clear();
    if (!state.touches.empty()) state.pointer = state.touches.back().position;
}

int Input::TouchCount() {
    return static_cast<int>(Engine::Current().GetInput().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = Engine::Current().GetInput().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(Key key) { return Engine::Current().GetInput().keysDown.count(key) > 0; }

Vec3 Input::MousePosition() {
    Vec2 p = Engine::Current().GetInput().pointer;
    return {p.x, p.y, 0};
}

}  // namespace platform
