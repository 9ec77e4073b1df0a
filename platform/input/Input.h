// Touches and key presses of the current frame.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Positions are screen pixels with the origin at the top left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
};

/// Keys the game reads.
enum class Key { A, S, D, P, Space, Escape };

/// The input of one frame, filled by the input backend at the start of the frame.
class InputState {
public:
    std::vector<Touch> touches;
    std::set<Key> keysDown;
    Vec2 pointer{};
    /// Mouse-wheel notches turned this frame, positive away from the player (to see what lies
    /// above), and the screen pixel the mouse stood on.
    float wheel = 0;
    Vec2 wheelAt{};

    void BeginFrame() {
        touches.clear();
        keysDown.clear();
        wheel = 0;
    }
};

/// Fills the input of each frame: the window's events, or the headless driver's script.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(InputState& state) = 0;
};

/// The names scripts and recordings give phases and keys ("began", "moved", "stationary",
/// "ended", "canceled" (also read as "cancelled"); "A", "S", "D", "P", "Space", "Escape").
std::string_view PhaseName(TouchPhase phase);
std::optional<TouchPhase> PhaseNamed(std::string_view name);
std::string_view KeyName(Key key);
std::optional<Key> KeyNamed(std::string_view name);

/// A position every later step can compute with: both coordinates finite. Backends hand the
/// game no touch without one.
bool IsUsablePosition(Vec2 position);

/// Touches queued by code (tests, the drive protocol, the bot): each Poll hands out the touches
/// queued for the next frame.
class ScriptedInput : public InputBackend {
public:
    /// A touch at a position that is not finite keeps its phase at the last usable position
    /// queued (the origin before any), so a drag still ends, but goes nowhere new.
    void Queue(Touch t);
    void QueueKey(Key k) { keys_.insert(k); }
    /// Wheel notches for the next frame, turned with the mouse at screen pixel `at`.
    void QueueWheel(float notches, Vec2 at) {
        wheel_ += notches;
        wheelAt_ = at;
    }
    void Poll(InputState& state) override;

private:
    std::vector<Touch> queued_;
    std::set<Key> keys_;
    float wheel_ = 0;
    Vec2 wheelAt_{};
    Vec2 lastUsable_{};
};

/// The current frame's input, as the game's code reads it.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(Key key);
    /// Last known pointer position (the last touch's), screen pixels.
    static Vec3 MousePosition();
};

}  // namespace platform
