// The frame's touches, and the scripted backend that tests and the driver feed.
#include "platform/input/Input.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {

// NameIn returns the first match, so "canceled" must stay ahead of "cancelled" to be the name
// written out; both are read back as the same phase.
constexpr std::pair<std::string_view, TouchPhase> PHASES[] = {
    {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
    {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
    {"canceled", TouchPhase::Canceled},     {"cancelled", TouchPhase::Canceled}};
constexpr std::pair<std::string_view, Key> KEYS[] = {
    {"A", Key::A}, {"S", Key::S},         {"D", Key::D},
    {"P", Key::P}, {"Space", Key::Space}, {"Escape", Key::Escape}};

// The view points at a string literal in the table, so it stays valid after the call. A value
// missing from the table gives an empty view.
template <class T, std::size_t N>
std::string_view NameIn(const std::pair<std::string_view, T> (&table)[N], T value) {
    for (const auto& [name, v] : table)
        if (v == value) return name;
    return {};
}

// Names must match exactly, including case: "a" finds no key, while "A" does.
template <class T, std::size_t N>
std::optional<T> Named(const std::pair<std::string_view, T> (&table)[N], std::string_view name) {
    for (const auto& [n, v] : table)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace

std::string_view PhaseName(TouchPhase phase) {
    return NameIn(PHASES, phase);
}

std::optional<TouchPhase> PhaseNamed(std::string_view name) {
    return Named(PHASES, name);
}

std::string_view KeyName(Key key) {
    return NameIn(KEYS, key);
}

std::optional<Key> KeyNamed(std::string_view name) {
    return Named(KEYS, name);
}

bool IsUsablePosition(Vec2 position) {
    return std::isfinite(position.x) && std::isfinite(position.y);
}

void ScriptedInput::Queue(Touch t) {
    if (IsUsablePosition(t.position)) {
        // Poll does not reset this, so it carries over between frames: after a touch at (5, 5), an
        // Ended touch at NaN is queued as Ended at (5, 5).
        lastUsable_ = t.position;
    } else {
        Log::Error("input: a touch at a position that is not finite stays at the last one");
        t.position = lastUsable_;
    }
    queued_.push_back(t);
}

void ScriptedInput::Poll(InputState& state) {
    state.touches = std::move(queued_);
    // A moved-from container may hold anything, so it is cleared to keep this frame's touches from
    // being handed out again.
    queued_.clear();
    state.keysDown = std::move(keys_);
    keys_.clear();
    state.wheel = wheel_;
    state.wheelAt = wheelAt_;
    // Only the notches are used up; the place of the last turn stays.
    wheel_ = 0;
    // The touch queued last sets the pointer. A frame without touches leaves it where it was.
    if (!state.touches.empty()) state.pointer = state.touches.back().position;
}

int Input::TouchCount() {
    return static_cast<int>(EngineContext::Running().Service<InputState>().touches.size());
}

// An index out of range gives a default touch, which reads as finger 0 beginning at the origin, so
// check TouchCount first.
Touch Input::GetTouch(int index) {
    const auto& t = EngineContext::Running().Service<InputState>().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(Key key) {
    return EngineContext::Running().Service<InputState>().keysDown.count(key) > 0;
}

// Screen pixels have no depth, so z is 0.
Vec3 Input::MousePosition() {
    Vec2 p = EngineContext::Running().Service<InputState>().pointer;
    return {p.x, p.y, 0};
}

}  // namespace platform
