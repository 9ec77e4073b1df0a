// Screen-space placement of a UI element against the 1080x1920 reference screen.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

/// Where a UI element sits. `anchor` is a point of the parent's rectangle (0,0 top left, 1,1
/// bottom right); `position` offsets the element's `pivot` from it in reference pixels (1080 wide
/// screen; y grows downwards); `size` is in reference pixels. Children of a UI element are
/// placed against its rectangle; children of a ScrollList are laid out by the list instead.
/// The object's local scale (x, y) is motion, not layout: it scales what is drawn around the
/// element's centre, its children with it (see UiLayout), while the place here, which touches
/// use, stays where the element rests. So a panel popping in or a button springing from a press
/// takes its taps where the player sees it settle. Drawn in creation order, later on top.
class UiRect : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::UiRects);
    int SceneList() const override { return SCENE_LIST; }

    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
    /// Draw order among siblings' trees: higher on top; equal keeps creation order.
    int layer = 0;

    /// The rectangle in screen pixels: x, y of the top-left corner, width, height.
    struct Rect {
        float x, y, w, h;
        bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
        Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    };
    /// A placed element: its rectangle at rest.
    struct Placement {
        Rect rect;
    };

    Rect ScreenRect(int screenW, int screenH) const;
    /// The placement through every UI parent up to the screen.
    Placement Place(int screenW, int screenH) const;
    /// The placement inside a parent placed at `parent` (the screen for a root element).
    Placement PlaceIn(const Placement& parent, int screenW, int screenH) const;
    /// The UI parent: the direct parent object's UiRect, or nullptr for a root element.
    UiRect* ParentRect() const;
    /// Reference pixels to screen pixels: the reference width fits the screen width, or the
    /// height when the screen is wider than 9:16.
    static float ReferenceScale(int screenW, int screenH);
};

}  // namespace platform
