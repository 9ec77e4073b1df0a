// What draws a frame: the OpenGL renderer in a window, or nothing in headless runs.
#pragma once

namespace platform {

class Scene;
class InputState;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the scene as it stands at the end of the frame's updates.
    virtual void Render(Scene& scene) = 0;
};

}  // namespace platform
