// Position history of a trail, sampled once per frame.
#include "platform/render/TrailRenderer.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderBackend.h"

namespace platform {

namespace {
// Closer samples add nothing visible; a longer jump is a teleport (a pooled cube reused), not
// motion, and must not draw a streak across the field.
constexpr float MIN_STEP = 0.05f;
constexpr float TELEPORT = 6.0f;
}  // namespace

void TrailRenderer::Update() {
    // Only drawing reads the points; a game that draws nothing keeps none. A renderer attached
    // later starts the trail from where the object is then.
    if (!GetEngine().FindService<RenderBackend>()) {
        points_.clear();
        return;
    }
    const double now = GetEngine().GetTime().time;
    const Vec3 p = GetTransform().Position();
    if (!points_.empty() && Distance(points_.back().position, p) > TELEPORT) points_.clear();
    if (points_.empty() || Distance(points_.back().position, p) >= MIN_STEP)
        points_.push_back({p, now});
    while (!points_.empty() && now - points_.front().time > double(time)) points_.pop_front();
}

}  // namespace platform
