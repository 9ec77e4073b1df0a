// The OpenGL renderer: the scene's cameras, meshes, labels, effects and UI, then present.
#pragma once

#include <memory>
#include <optional>

#include "platform/render/PngFile.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class Window;

/// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int cameras = 0;
    int meshInstances = 0;
    int labels = 0;
    int shadows = 0;
    int particles = 0;
    int uiQuads = 0;
};

/// Draws every enabled camera of the scene (render-texture cameras into their textures, the
/// others onto the screen in ascending depth), then the UI over the screen, and presents. Needs
/// its window's OpenGL context current; made by Window::CreateRenderer.
class GlRenderer : public RenderBackend {
public:
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(Scene& scene) override;

    /// False once a shader did not build; Render then only clears and presents. Each program is
    /// built when a frame first draws with it, the ones the first frame did not need on the next.
    bool Ready() const;
    const RenderStats& Stats() const;
    /// The last rendered frame, rows top to bottom; empty before the first.
    std::optional<Pixmap> ReadFrame() const;
    void SetShowFps(bool show);
    /// Draws each face label's whole square rather than only the part of it that can colour a
    /// pixel: the same picture, at more cost (a reference to compare the cut quads with).
    void SetWholeLabelQuads(bool whole);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
