#include "platform/render/ui/UiRect.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace platform {

float UiRect::ReferenceScale(int screenW, int screenH) {
    return std::min(static_cast<float>(screenW) / 1080.0f, static_cast<float>(screenH) / 1920.0f);
}

UiRect::Rect UiRect::ScreenRect(int screenW, int screenH) const {
    Rect parent{0, 0, static_cast<float>(screenW), static_cast<float>(screenH)};
    if (SceneObject* p = Object().Parent())
        if (auto* pr = p->GetBehaviour<UiRect>()) parent = pr->ScreenRect(screenW, screenH);
    float s = ReferenceScale(screenW, screenH);
    float w = size.x * s, h = size.y * s;
    float ax = parent.x + parent.w * anchor.x + position.x * s;
    float ay = parent.y + parent.h * anchor.y + position.y * s;
    return {ax - w * pivot.x, ay - h * pivot.y, w, h};
}

}  // namespace platform
