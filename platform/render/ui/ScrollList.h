// A UI list of children that scrolls vertically.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/render/ui/UiRect.h"

namespace platform {

class SceneObject;

/// Lays out its active children with a UiRect top to bottom, `spacing` reference pixels apart,
/// in `columns` left to right, shifted up by `scroll` reference pixels; their anchors and
/// positions are not used. Children outside the list's rectangle are clipped. A finger dragged
/// over the list scrolls it; a drag does not click the buttons it started on. A mouse wheel
/// turned over the list scrolls it `wheelStep` reference pixels a notch.
class ScrollList : public Behaviour {
public:
    float spacing = 20;
    float scroll = 0;
    /// Number of columns; children fill rows left to right.
    int columns = 1;
    float wheelStep = 120;

    /// Index of `child` among the laid-out children; -1 when it is not one of them.
    int SlotOf(const SceneObject& child) const;
    /// Largest `scroll` that still shows the last row, in reference pixels (0 when all fit).
    float MaxScroll() const;
    /// UI runs before the game's behaviours, so a drag is handled before anything reads touches.
    int ExecutionOrder() const override { return -1000; }
    void Update() override;

private:
    /// Whether the element at screen pixel `position` is the list or lies in it.
    bool Under(Vec2 position, int w, int h) const;

    int finger_ = -1;
    float lastY_ = 0;
};

}  // namespace platform
