// Draw order and placement of the UI, computed top-down in one walk.
#include "platform/render/ui/UiLayout.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/ScrollList.h"

namespace platform {

namespace {

// Collect files each active, enabled UiRect under its UI parent, then Walk goes depth-first from
// the roots, handing placement, clip and drawn scale down. A parent is appended before its
// children, so the list runs back to front and hit testing reads it in reverse. An element whose
// parent's UiRect is disabled is neither root nor visited child, which drops its whole subtree.
struct Walk {
    int w, h;
    std::unordered_map<const UiRect*, std::vector<UiRect*>> children;
    std::vector<UiElement> out;

    static void Sort(std::vector<UiRect*>& v) {
        std::stable_sort(v.begin(), v.end(), [](const UiRect* a, const UiRect* b) {
            if (a->layer != b->layer) return a->layer < b->layer;
            return a->Object().Serial() < b->Object().Serial();
        });
    }

    void Visit(UiRect* r, const UiElement& parent) {
        UiElement e;
        e.rect = r;
        e.place = r->PlaceIn(parent.place, w, h);
        e.clip = parent.clip;
        e.depth = parent.depth + 1;
        e.visualScale = parent.visualScale;
        e.visualOffset = parent.visualOffset;
        if (const Vec3 m = r->GetTransform().LocalScale(); m.x != 1 || m.y != 1) {
            // Scaled around the element's centre c, inside whatever its parents do:
            // p' = parent(c + (p - c) * m).
            const Vec2 c = e.place.rect.Center();
            // Must run before visualScale changes, since it needs the parent's scale. With centre
            // 100, m 0.5 and an unscaled parent, the offset is 50: the centre stays at 100 and a
            // point at 80 is drawn at 90.
            e.visualOffset = {e.visualOffset.x + e.visualScale.x * c.x * (1 - m.x),
                              e.visualOffset.y + e.visualScale.y * c.y * (1 - m.y)};
            e.visualScale = {e.visualScale.x * m.x, e.visualScale.y * m.y};
        }
        out.push_back(e);
        auto it = children.find(r);
        if (it == children.end()) return;
        // Only the children get the narrower clip; the list itself keeps the one it was given.
        UiElement forChildren = e;
        if (const ScrollList* list = r->Object().GetBehaviour<ScrollList>();
            list && list->Enabled()) {
            const UiRect::Rect a = e.clip, b = e.place.rect;
            float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
            float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
            // Rectangles that don't overlap would give a negative size; zero makes Contains fail
            // for every point, so rows scrolled into nothing take no touches.
            forChildren.clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        std::vector<UiRect*>& kids = it->second;
        Sort(kids);
        for (UiRect* k : kids) Visit(k, forChildren);
    }
};

}  // namespace

std::vector<UiElement> UiLayout::Collect(const Scene& scene, int screenW, int screenH) {
    Walk walk{screenW, screenH, {}, {}};
    std::vector<UiRect*> roots;
    for (Behaviour* b : scene.Listed(UiRect::SCENE_LIST)) {
        if (!b->Enabled() || !b->Object().ActiveInHierarchy()) continue;
        auto* r = static_cast<UiRect*>(b);
        UiRect* parent = r->ParentRect();
        // Children are filed in scene-list order; Visit sorts each group when it reaches it.
        if (parent && parent->Enabled())
            walk.children[parent].push_back(r);
        else if (!parent)
            roots.push_back(r);
    }
    Walk::Sort(roots);
    UiElement screen;
    screen.place = {{0, 0, float(screenW), float(screenH)}};
    screen.clip = screen.place.rect;
    // Visit adds one, so roots come out at depth 0.
    screen.depth = -1;
    for (UiRect* r : roots) walk.Visit(r, screen);
    // A member of a local is not moved implicitly on return, so without std::move the vector would
    // be copied.
    return std::move(walk.out);
}

}  // namespace platform
