// Touches and keys from SDL's event queue.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace platform {

/// Reads SDL's events once per frame. Finger events become touches with small finger ids (the
/// lowest free one, so the mouse, which SDL turns into touches, is finger 0); plain mouse
/// events are ignored, so a mouse click arrives exactly once. Every finger down reports Began,
/// then Moved or Stationary each frame, then Ended; a finger pressed and lifted within one frame
/// still reports Began, and Ended in the next frame. Keys A, S, D, P, Space, Escape (and a
/// phone's back key as Escape) are reported on the frame they go down. Closing the window asks
/// the application to quit.
class SdlInput : public InputBackend {
public:
    /// What the input asks of the window it reads; the window hands these in, so input needs
    /// nothing of the window's own code.
    struct WindowLink {
        /// The drawable size in pixels, which the engine's screen takes on a resize.
        std::function<void(int& w, int& h)> drawableSize;
        /// True once the window has been destroyed from outside.
        std::function<bool()> isLost;
    };

    /// Without a window (tests) positions scale by the engine's screen size alone.
    SdlInput() = default;
    explicit SdlInput(WindowLink window) : window_(std::move(window)) {}

    void Poll(InputState& state) override;

    /// The translation of SDL's finger events; positions are fractions of the window (0..1).
    void FingerDown(std::int64_t device, std::int64_t finger, float x, float y);
    void FingerMotion(std::int64_t device, std::int64_t finger, float x, float y);
    void FingerUp(std::int64_t device, std::int64_t finger, float x, float y);
    void KeyDown(Key key) { keys_.insert(key); }
    /// Wheel notches (positive away from the player) with the mouse at (x, y), fractions of the
    /// window.
    void Wheel(float notches, float x, float y) {
        wheel_ += notches;
        wheelAt_ = {x, y};
    }
    /// Hands the frame's touches (in pixels of a screenW x screenH screen) and keys to `state`.
    void Emit(InputState& state, int screenW, int screenH);

private:
    enum class Stage { New, Down, Lifted, LiftedAfterNew };
    struct Finger {
        std::int64_t device, id;
        int fingerId;
        Vec2 position;
        Stage stage;
        bool moved;
    };
    Finger* Find(std::int64_t device, std::int64_t finger);

    WindowLink window_;
    std::vector<Finger> fingers_;
    std::set<Key> keys_;
    float wheel_ = 0;
    Vec2 wheelAt_{};
};

}  // namespace platform
