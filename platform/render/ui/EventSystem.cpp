// Hit testing walks the UI front to back; controls share one press/release rule.
#include "platform/render/ui/EventSystem.h"

#include <cmath>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/ScrollList.h"
#include "platform/render/ui/Toggle.h"
#include "platform/render/ui/UiLayout.h"

namespace platform {

namespace {

// Reference pixels a finger may wander inside a scroll list before its touch counts as a drag.
constexpr float DRAG_SLOP = 24.0f;

// A disabled behaviour counts as absent, so a switched-off control no longer stops touches through
// this test.
template <class T>
bool Has(const SceneObject& o) {
    const T* b = o.GetBehaviour<T>();
    return b && b->Enabled();
}

bool IsControl(const SceneObject& o) {
    return Has<Button>(o) || Has<Toggle>(o);
}

// The object itself counts as within, and a null start simply gives false.
bool IsWithin(const SceneObject* o, const SceneObject& ancestor) {
    for (; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

/// The hit element belongs to `control`: it is the control, or a plain part of it (its icon,
/// its label), not another control nested inside.
bool Hits(const Behaviour& control, Vec2 p) {
    const EngineContext& e = control.GetEngine();
    const UiRect* hit =
        EventSystem::ElementAt(control.GetScene(), p, e.ScreenWidth(), e.ScreenHeight());
    if (!hit) return false;
    const SceneObject& o = hit->Object();
    if (&o == &control.Object()) return true;
    return IsWithin(&o, control.Object()) && !IsControl(o);
}

}  // namespace

bool EventSystem::StopsTouches(const SceneObject& o) {
    if (IsControl(o) || Has<ScrollList>(o) || Has<Panel>(o)) return true;
    const Image* img = o.GetBehaviour<Image>();
    return img && img->Enabled() && img->raycastTarget;
}

UiRect* EventSystem::ElementAt(const Scene& scene, Vec2 p, int screenW, int screenH) {
    // Each hit test lays the UI out afresh, so it sees the current scale, scroll and active state,
    // at the cost of a full walk per call.
    const std::vector<UiElement> all = UiLayout::Collect(scene, screenW, screenH);
    // Collect returns back to front, so walking it in reverse makes the first match the topmost
    // one.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const SceneObject& o = it->rect->Object();
        if (!StopsTouches(o)) continue;
        // The clip is tested before the dimming case: a row scrolled out of its list takes no
        // touches, and even a dimming panel reaches only as far as its clip, which is the whole
        // screen outside scroll lists.
        if (!it->clip.Contains(p)) continue;
        const Panel* panel = o.GetBehaviour<Panel>();
        const bool dims = panel && panel->Enabled() && panel->dimBackground;
        if (dims || it->place.rect.Contains(p)) return it->rect;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUi(Vec2 screen) {
    if (!EngineContext::Current()) return false;
    EngineContext& e = EngineContext::Running();
    return ElementAt(e.GetScene(), screen, e.ScreenWidth(), e.ScreenHeight()) != nullptr;
}

bool EventSystem::TrackPress(const Behaviour& control, Press& press) {
    bool clicked = false;
    const InputState& input = control.GetEngine().Service<InputState>();
    // Most frames have no touch at all: then nothing is pressed, moved or let go, and the
    // control's place among scroll lists (a walk up its parents) is not needed.
    if (input.touches.empty()) return false;
    const float slop = DRAG_SLOP * UiRect::ReferenceScale(control.GetEngine().ScreenWidth(),
                                                          control.GetEngine().ScreenHeight());
    const bool inList = control.Object().GetBehaviourInParent<ScrollList>() != nullptr;
    for (const Touch& t : input.touches) {
        if (press.finger < 0) {
            if (t.phase == TouchPhase::Began && Hits(control, t.position)) {
                press = {t.fingerId, t.position, t.position, false};
            }
            continue;
        }
        if (t.fingerId != press.finger) continue;
        press.last = t.position;
        if (inList && std::hypot(t.position.x - press.start.x, t.position.y - press.start.y) > slop)
            press.dragged = true;
        if (t.phase == TouchPhase::Ended) {
            clicked = !press.dragged && Hits(control, t.position);
            press = {};
        } else if (t.phase == TouchPhase::Canceled) {
            press = {};
        }
    }
    return clicked;
}

bool EventSystem::IsHeld(const Behaviour& control, const Press& press) {
    return press.finger >= 0 && !press.dragged && Hits(control, press.last);
}

}  // namespace platform
