// The UI elements of a scene in the order they are drawn, each placed on the screen.
#pragma once

#include <vector>

#include "platform/render/ui/UiRect.h"

namespace platform {

class Scene;

/// One placed UI element. `visualScale` and `visualOffset` are the squeeze of pressed buttons
/// above it (drawn rectangle = rect * visualScale + visualOffset); touches use `place.rect`.
struct UiElement {
    UiRect* rect = nullptr;
    UiRect::Placement place;
    /// Touches and drawing are limited to this rectangle (scroll lists clip their rows).
    UiRect::Rect clip;
    float visualScale = 1;
    Vec2 visualOffset{};
    int depth = 0;

    UiRect::Rect Drawn() const {
        const UiRect::Rect& r = place.rect;
        return {r.x * visualScale + visualOffset.x, r.y * visualScale + visualOffset.y,
                r.w * visualScale, r.h * visualScale};
    }
};

/// Walks the UI trees: roots (elements whose parent object has no UiRect) and then each
/// element's children, siblings by `layer` and then creation order, parents before children.
class UiLayout {
public:
    /// Every active, enabled UiRect of the scene, back to front.
    static std::vector<UiElement> Collect(const Scene& scene, int screenW, int screenH);
};

}  // namespace platform
