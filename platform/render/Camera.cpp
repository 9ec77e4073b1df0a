// Camera conversions between world space and screen pixels.
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace platform {

// The first match in the scene's list order wins; the cameras' depth plays no part here.
Camera* Camera::Main() {
    if (!EngineContext::Current()) return nullptr;
    // The scene's list of cameras, not a walk of every object: the drag asks on every frame of
    // a touch.
    for (Behaviour* b : EngineContext::Running().GetScene().Listed(SCENE_LIST)) {
        // The cast is unchecked, so it relies on SCENE_LIST holding cameras alone.
        auto* c = static_cast<Camera*>(b);
        if (c->Enabled() && c->Object().ActiveInHierarchy() && c->Object().CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

int Camera::PixelWidth() const {
    return targetTexture.empty() ? GetEngine().ScreenWidth() : targetWidth;
}
int Camera::PixelHeight() const {
    return targetTexture.empty() ? GetEngine().ScreenHeight() : targetHeight;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Mat4::View(t.Position(), t.Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = float(PixelWidth()) / float(PixelHeight());
    return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    // For a unit rotation the conjugate is the inverse, so this turns the offset into camera
    // space, where z is depth along the view axis.
    Vec3 local = t.Rotation().Conjugate() * (world - t.Position());
    float f = 1.0f / PortableTan(fieldOfView * DEG2RAD * 0.5f);
    float w = float(PixelWidth()), h = float(PixelHeight());
    float depthZ = local.z;
    // Keeps the divisions finite for a point level with the camera. The returned z is still the
    // true depth; when it is negative, the point lies behind the camera and its x and y come out
    // mirrored, so callers should look at z first.
    float safe = std::fabs(depthZ) < 1e-6f ? 1e-6f : depthZ;
    float ndcX = local.x * f * (h / w) / safe;
    float ndcY = local.y * f / safe;
    return {(ndcX + 1) * 0.5f * w, (1 - ndcY) * 0.5f * h, depthZ};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = GetTransform();
    float f = 1.0f / PortableTan(fieldOfView * DEG2RAD * 0.5f);
    float w = float(PixelWidth()), h = float(PixelHeight());
    float ndcX = screen.x / w * 2 - 1;
    float ndcY = 1 - screen.y / h * 2;
    // Undoes the perspective divide of WorldToScreenPoint. With a 60 degree view on 800x600
    // pixels, f is about 1.732, so pixel x 800 at depth 10 gives local x 10 / (1.732 * 0.75),
    // about 7.7.
    Vec3 local{ndcX * screen.z / (f * (h / w)), ndcY * screen.z / f, screen.z};
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 origin = GetTransform().Position();
    // Any positive depth gives the same direction; depth 0 would give the origin itself and leave
    // no direction to normalise.
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, (far - origin).Normalized()};
}

}  // namespace platform
