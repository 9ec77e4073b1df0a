// A fading ribbon behind a moving object.
#pragma once

#include <deque>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

/// Leaves a trail of the object's recent positions, `time` seconds long, while enabled. The
/// ribbon is `width` wide at the object and narrows and fades to nothing at its tail.
class TrailRenderer : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::Trails);
    int SceneList() const override { return SCENE_LIST; }

    Color color = Color::White();
    float time = 0.3f;
    float width = 1.0f;
    /// Takes the colour of the mesh on this object or its nearest parent with one, so a thrown
    /// cube's trail is the cube's colour whatever its value.
    bool matchMeshColor = true;

    struct Point {
        Vec3 position;
        double time;
    };
    /// Recorded positions, oldest first; the renderer adds the object's current position.
    const std::deque<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }

    void OnEnable() override { Clear(); }
    /// Records the position after the frame's physics steps and drops points older than `time`.
    void Update() override;

private:
    std::deque<Point> points_;
};

}  // namespace platform
