// UI placement at rest: anchors against the parent and scroll-list slots.
#include "platform/render/ui/UiRect.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/render/ui/ScrollList.h"

namespace platform {

// Converts anchors, pivots and list slots into screen rectangles, with all reference sizes
// multiplied by one scale. Place climbs to the root and applies PlaceIn on the way back down,
// while UiLayout's walk calls PlaceIn directly with the parent it has just placed. Local scale
// plays no part here.
float UiRect::ReferenceScale(int screenW, int screenH) {
    return std::min(static_cast<float>(screenW) / 1080.0f, static_cast<float>(screenH) / 1920.0f);
}

UiRect* UiRect::ParentRect() const {
    SceneObject* p = Object().Parent();
    return p ? p->GetBehaviour<UiRect>() : nullptr;
}

UiRect::Placement UiRect::Place(int screenW, int screenH) const {
    Placement parent{{0, 0, static_cast<float>(screenW), static_cast<float>(screenH)}};
    if (UiRect* pr = ParentRect()) parent = pr->Place(screenW, screenH);
    return PlaceIn(parent, screenW, screenH);
}

UiRect::Rect UiRect::ScreenRect(int screenW, int screenH) const {
    return Place(screenW, screenH).rect;
}

UiRect::Placement UiRect::PlaceIn(const Placement& parent, int screenW, int screenH) const {
    const float s = ReferenceScale(screenW, screenH);
    Placement out;
    const float w = size.x * s, h = size.y * s;
    SceneObject* parentObject = Object().Parent();
    const ScrollList* list = parentObject ? parentObject->GetBehaviour<ScrollList>() : nullptr;
    if (list && list->Enabled()) {
        // A child the list does not count gets -1 from SlotOf and is placed in the first slot.
        const int slot = std::max(0, list->SlotOf(Object()));
        const int columns = std::max(1, list->columns);
        const float cell = parent.rect.w / float(columns);
        const float gap = list->spacing * s;
        const int row = slot / columns, col = slot % columns;
        // Slot 3 of 2 columns is row 1, column 1: in a list 400 wide its centre is 300 from the
        // left. The row step uses this child's own height, so rows line up only when children are
        // equally high.
        out.rect = {parent.rect.x + cell * (float(col) + 0.5f) - w / 2,
                    parent.rect.y + gap + float(row) * (h + gap) - list->scroll * s, w, h};
        return out;
    }
    const float ax = parent.rect.x + parent.rect.w * anchor.x + position.x * s;
    const float ay = parent.rect.y + parent.rect.h * anchor.y + position.y * s;
    // The pivot is the part of the element that lands on the anchor point: pivot x 1 puts its
    // right edge there, 0 its left.
    out.rect = {ax - w * pivot.x, ay - h * pivot.y, w, h};
    return out;
}

}  // namespace platform
