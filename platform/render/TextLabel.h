// A text drawn on a face in the world (the cubes' numbers).
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

/// A square label in the object's local xy plane, facing its -z (towards a viewer in front),
/// `size` units wide (times the object's world scale). The text is bold, outlined and shrunk to
/// fit; `color` tints the glyphs, the outline stays dark.
class TextLabel : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::Labels);
    int SceneList() const override { return SCENE_LIST; }

    std::string text;
    Color color = Color::White();
    float size = 1.0f;
    /// Turns the label towards the camera (floating score texts) instead of the object's -z.
    bool faceCamera = false;
};

}  // namespace platform
