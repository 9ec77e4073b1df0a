// The game's window: an SDL2 window with an OpenGL context, its renderer and its input.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/render/PngFile.h"

namespace platform {

class RenderBackend;
class InputBackend;
class GlRenderer;
struct RendererPictures;

/// How to open the window. Sizes are window units; on high-DPI screens the drawable (and the
/// engine's screen) has more pixels.
struct WindowOptions {
    int width = 540;
    int height = 960;
    /// Draws a frame-rate label in the top left corner.
    bool showFps = false;
    /// Renders without a display through SDL's offscreen video driver (EGL), for screenshots,
    /// tests and benchmarks.
    bool offscreen = false;
    std::string title = "Mergelane";
    /// Waits for the display's refresh on present (ignored offscreen).
    bool vsync = true;
    /// Multisampling of the 3D scene; 0 or 1 turns it off. Negative: 4 on a GPU, off on a
    /// software renderer, where it would cost several times the frame (screenshots may ask
    /// for it anyway).
    int msaaSamples = -1;
};

/// One window with a current OpenGL 3.3 core (or OpenGL ES 3.0) context. Make the renderer and
/// the input from it, hand both to the engine, and destroy the engine before the window.
class Window {
public:
    /// Opens the window, or returns nullptr and a one-line reason in `error` (no display, no
    /// OpenGL 3.3 or ES 3.0, ...).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The OpenGL renderer of this window. It presents at the end of every Render and keeps the
    /// engine's screen size equal to the drawable size. At most one at a time.
    std::unique_ptr<RenderBackend> CreateRenderer();
    /// Touches (the mouse acts as finger 0), the game's keys, and window close as a quit request.
    std::unique_ptr<InputBackend> CreateInput();

    /// Writes the last rendered frame as a PNG; false (and a log line) when nothing has been
    /// rendered yet or the file cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::string& pngPath);
    /// The last rendered frame, rows top to bottom; empty before the first.
    std::optional<Pixmap> ReadPixels();

    /// Size of the drawable in pixels (the engine's screen size).
    int DrawableWidth() const;
    int DrawableHeight() const;
    const WindowOptions& Options() const { return options_; }
    /// Drawing without a display: asked for, or SDL_VIDEODRIVER named a driver without one.
    bool IsOffscreen() const { return offscreen_; }
    /// Name of SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;
    /// Description of the OpenGL context ("4.5 (Core Profile) Mesa ..., llvmpipe").
    const std::string& GlDescription() const { return glDescription_; }
    bool IsGles() const { return gles_; }
    /// The context draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader).
    bool IsSoftwareRenderer() const;

    /// The window system destroyed the window under us (a window closed from outside the
    /// game). Drawing goes on harmlessly until the game ends; the input asks it to, as for a
    /// close request.
    bool IsLost() const;

    /// Blocks until the GPU has finished every command sent so far (benchmarks).
    void Finish();
    /// Shows the back buffer. The renderer calls it; nobody else needs to.
    void Present();

    /// The renderer made by CreateRenderer, while it lives.
    GlRenderer* Renderer() const { return renderer_; }

private:
    friend class GlRenderer;
    Window() = default;
    /// The renderer's pictures, made while the window opened; once.
    RendererPictures TakePictures();

    struct Handles;
    std::unique_ptr<Handles> sdl_;
    /// Its X errors go to the guard that notices the window being destroyed from outside.
    bool guarded_ = false;
    WindowOptions options_;
    std::string glDescription_;
    bool gles_ = false;
    bool offscreen_ = false;
    bool presented_ = false;
    GlRenderer* renderer_ = nullptr;
};

}  // namespace platform
