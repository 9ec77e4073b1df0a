// Which UI element a touch lands on, and the press-and-release path every control follows.
#pragma once

#include "platform/engine/Math.h"
#include "platform/render/ui/UiRect.h"

namespace platform {

class Behaviour;
class Scene;
class SceneObject;

/// Touch routing for the UI. Controls (Button, Toggle) follow their own touches in their update,
/// which runs before the game's behaviours: a touch that begins over a control presses it, and
/// its release over the same control clicks it once. World input asks IsPointerOverUi so a touch
/// meant for a button does not also act on the scene behind it.
class EventSystem {
public:
    /// What a control remembers of the finger pressing it.
    struct Press {
        int finger = -1;
        Vec2 start{};
        Vec2 last{};
        /// Dragged far enough inside a scroll list that the release scrolls, not clicks.
        bool dragged = false;
    };

    /// The topmost element at a screen point that stops touches: a Button, a Toggle, a
    /// ScrollList, a Panel's card (the whole screen when it dims the screen), or an Image with
    /// `raycastTarget`; nullptr over the bare scene.
    static UiRect* ElementAt(const Scene& scene, Vec2 screen, int screenW, int screenH);
    /// Whether a screen point of the running engine lies over UI that stops touches.
    static bool IsPointerOverUi(Vec2 screen);
    /// Follows this frame's touches for `control` and updates `press`; true when a touch was
    /// released over the control that it began on, i.e. the control was clicked.
    static bool TrackPress(const Behaviour& control, Press& press);
    /// Whether `press` currently holds the control down with the finger over it.
    static bool IsHeld(const Behaviour& control, const Press& press);
    /// Whether the object carries a behaviour that stops touches.
    static bool StopsTouches(const SceneObject& object);
};

}  // namespace platform
