// A perspective camera: world <-> screen conversions, background colour, optional render target.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"
#include "platform/render/DrawList.h"

namespace platform {

/// Looks along its object's +z with its +y up. Screen points are pixels of the engine's screen
/// with the origin at the top left (as touches are) and z the depth in world units along the
/// camera's forward axis.
class Camera : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::Cameras);
    int SceneList() const override { return SCENE_LIST; }

    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Draws into the named render texture instead of the screen (skin previews); empty: screen.
    std::string targetTexture;
    /// Size of the render texture in pixels, when one is set.
    int targetWidth = 256;
    int targetHeight = 256;
    /// Cameras draw in ascending depth; the main camera is the first enabled one tagged
    /// "MainCamera".
    float depth = 0;

    /// The first active camera tagged "MainCamera" of the current scene, or nullptr.
    static Camera* Main();

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The ray from the camera through a screen point, direction normalised.
    Ray ScreenPointToRay(Vec2 screen) const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    /// Pixel size this camera draws into: its texture's, or the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
};

}  // namespace platform
