// The UI elements of a scene in the order they are drawn, each placed on the screen.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/render/ui/UiRect.h"

namespace platform {

class Scene;

/// One placed UI element. Touches use `place.rect`, where it rests; `visualScale` and
/// `visualOffset` are the local scales of the element and its UI parents, each around its own
/// centre, as drawn (drawn rectangle = rect * visualScale + visualOffset).
struct UiElement {
    UiRect* rect = nullptr;
    UiRect::Placement place;
    /// Touches and drawing are limited to this rectangle (scroll lists clip their rows).
    UiRect::Rect clip;
    Vec2 visualScale{1, 1};
    Vec2 visualOffset{};
    int depth = 0;

    UiRect::Rect Drawn() const {
        const UiRect::Rect& r = place.rect;
        return {r.x * visualScale.x + visualOffset.x, r.y * visualScale.y + visualOffset.y,
                r.w * visualScale.x, r.h * visualScale.y};
    }
    /// How much the drawing is scaled, for sizes that keep their shape (text, corners).
    float DrawnScale() const { return std::min(visualScale.x, visualScale.y); }
};

/// Walks the UI trees: roots (elements whose parent object has no UiRect) and then each
/// element's children, siblings by `layer` and then creation order, parents before children.
class UiLayout {
public:
    /// Every active, enabled UiRect of the scene, back to front.
    static std::vector<UiElement> Collect(const Scene& scene, int screenW, int screenH);
};

}  // namespace platform
