// Scroll-list slots and finger scrolling.
#include "platform/render/ui/ScrollList.h"

#include <algorithm>

#include "platform/engine/EngineContext.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/ui/EventSystem.h"

namespace platform {

// Turns wheel and finger movement into `scroll` and gives each child the slot number that
// UiRect::PlaceIn lays it out by. SlotOf and MaxScroll count children by the same test, active
// with a UiRect, so positions and scroll range agree. Update takes the wheel first, then the one
// finger it follows, and limits the result last.
int ScrollList::SlotOf(const SceneObject& child) const {
    int slot = 0;
    for (const SceneObject* c : Object().Children()) {
        if (!c->ActiveSelf() || !c->GetBehaviour<UiRect>()) continue;
        if (c == &child) return slot;
        ++slot;
    }
    return -1;
}

float ScrollList::MaxScroll() const {
    const UiRect* own = Object().GetBehaviour<UiRect>();
    if (!own) return 0;
    int count = 0;
    float rowHeight = 0;
    for (const SceneObject* c : Object().Children()) {
        const UiRect* r = c->ActiveSelf() ? c->GetBehaviour<UiRect>() : nullptr;
        if (!r) continue;
        ++count;
        rowHeight = std::max(rowHeight, r->size.y);
    }
    // Rounds up so a part-filled row counts: 5 children in 2 columns give (5 + 1) / 2 = 3 rows.
    // With rows 100 high and spacing 20 the content is 20 + 3 * 120 = 380, so a list 300 high
    // scrolls by 80.
    const int cols = std::max(1, columns);
    const int rows = (count + cols - 1) / cols;
    const float content = spacing + float(rows) * (rowHeight + spacing);
    return std::max(0.0f, content - own->size.y);
}

// Climbs from the topmost element that stops touches, so a button in a row counts as the list,
// while a panel covering it does not.
bool ScrollList::Under(Vec2 position, int w, int h) const {
    const UiRect* hit = EventSystem::ElementAt(GetScene(), position, w, h);
    const SceneObject* o = hit ? &hit->Object() : nullptr;
    while (o && o != &Object()) o = o->Parent();
    return o != nullptr;
}

void ScrollList::Update() {
    EngineContext& e = GetEngine();
    const UiRect* own = Object().GetBehaviour<UiRect>();
    if (!own) return;
    const int w = e.ScreenWidth(), h = e.ScreenHeight();
    const float s = UiRect::ReferenceScale(w, h);
    const InputState& input = e.Service<InputState>();
    if (input.wheel != 0 && Under(input.wheelAt, w, h)) scroll -= input.wheel * wheelStep;
    for (const Touch& t : input.touches) {
        if (finger_ < 0) {
            if (t.phase != TouchPhase::Began || !Under(t.position, w, h)) continue;
            finger_ = t.fingerId;
            lastY_ = t.position.y;
            continue;
        }
        if (t.fingerId != finger_) continue;
        // Screen pixels become reference pixels: at scale 0.5, a finger moving up 30 pixels adds
        // 60 to `scroll`.
        scroll -= (t.position.y - lastY_) / (s > 0 ? s : 1);
        lastY_ = t.position.y;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) finger_ = -1;
    }
    // Runs even without input, so a list that lost rows is pulled back into range.
    scroll = std::clamp(scroll, 0.0f, MaxScroll());
}

}  // namespace platform
