// A flat dashed line on the floor: the waiting cube's aim line.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

/// Draws dashes from the object's position along its forward axis, lying flat in the object's
/// xz plane, `length` world units long. With `fadeOut` the dashes fade towards the far end;
/// with a `scrollSpeed` they crawl forward, hinting where a throw goes.
class DashedLineRenderer : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::DashedLines);
    int SceneList() const override { return SCENE_LIST; }

    /// Dark and see-through, so it reads on a light floor without hiding it.
    Color color{0.22f, 0.27f, 0.38f, 0.5f};
    float length = 14.0f;
    float width = 0.14f;
    float dashLength = 0.45f;
    float gapLength = 0.35f;
    bool fadeOut = true;
    /// World units per second.
    float scrollSpeed = 1.2f;
};

}  // namespace platform
