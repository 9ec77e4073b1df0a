// SDL2 window and OpenGL context: core 3.3 on desktops, ES 3.0 where only that exists (the
// browser's WebGL2 is ES 3.0), and SDL's EGL offscreen driver when there is no display at all.
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include "platform/render/gl/Gl.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <string_view>

#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RendererPictures.h"

namespace platform {

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    /// The renderer's pictures, made on another thread while SDL starts its video and makes the
    /// window (both take tens of milliseconds of a start), or when the opening waits for them on
    /// one thread.
    std::future<RendererPictures> pictures;
};

namespace {

struct Profile {
    int major, minor, mask;
    bool gles;
};

#if defined(__EMSCRIPTEN__)
// The browser makes WebGL2 contexts only, which are OpenGL ES 3.0.
constexpr Profile PROFILES[] = {{3, 0, SDL_GL_CONTEXT_PROFILE_ES, true}};

/// The context's version as major * 10 + minor, and whether it is OpenGL ES.
int ContextVersion(bool& gles) {
    gles = true;
    return 30;
}
#else
constexpr Profile PROFILES[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, false},
                                {3, 0, SDL_GL_CONTEXT_PROFILE_ES, true}};

int ContextVersion(bool& gles) {
    gles = !epoxy_is_desktop_gl();
    return epoxy_gl_version();
}
#endif

#if defined(MERGELANE_ONE_THREAD)
// On one thread the pictures are made when the window's opening asks for them.
constexpr std::launch PICTURE_MAKING = std::launch::deferred;
#else
constexpr std::launch PICTURE_MAKING = std::launch::async;
#endif

bool IsDisplaylessDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A window destroyed from outside (a task manager, `xdotool windowclose`) makes every later
// request on it fail, from SDL's input code and from the GL driver's swap alike, and Xlib's own
// error handler ends the process on the first one. Xlib keeps one handler per process, so this
// guard is per process too: it takes errors about the game's window (and, once the window is
// gone, every error, as the driver's cleanup of it follows) and tells the game to end; any other
// error goes to the handler that was there before.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using XSyncFn = int (*)(Display*, Bool);

struct XWindowGuard {
    std::atomic<unsigned long> window{0};
    std::atomic<bool> lost{false};
    XErrorHandlerFn previous = nullptr;
    XSetErrorHandlerFn setHandler = nullptr;
    XSyncFn sync = nullptr;
    Display* display = nullptr;
};

XWindowGuard& Guard() {
    static XWindowGuard guard;
    return guard;
}

int OnXError(Display* display, XErrorEvent* event) {
    XWindowGuard& g = Guard();
    if (g.lost || (g.window != 0 && event->resourceid == g.window)) {
        if (!g.lost.exchange(true))
            Log::Info("The window was closed from outside; ending the game");
        return 0;
    }
    return g.previous ? g.previous(display, event) : 0;
}

void GuardXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Through SDL's loader, so the game needs no link to Xlib of its own; the library is already
    // in the process (SDL's X11 driver uses it), and the handle is kept for the process's life.
    static void* xlib = SDL_LoadObject("libX11.so.6");
    XWindowGuard& g = Guard();
    if (!xlib) return;
    g.setHandler = reinterpret_cast<XSetErrorHandlerFn>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
    g.sync = reinterpret_cast<XSyncFn>(SDL_LoadFunction(xlib, "XSync"));
    if (!g.setHandler || !g.sync) return;
    g.display = info.info.x11.display;
    g.window = info.info.x11.window;
    g.lost = false;
    g.previous = g.setHandler(&OnXError);
}

/// After the window is destroyed: delivers the errors its destruction may still raise to the
/// guard, then gives the handler back.
void ReleaseXWindow() {
    XWindowGuard& g = Guard();
    if (!g.setHandler || g.window == 0) return;
    g.sync(g.display, False);
    g.setHandler(g.previous);
    g.window = 0;
    g.display = nullptr;
}
#else
void GuardXWindow(SDL_Window*) {}
void ReleaseXWindow() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // The mouse plays finger 0 (SDL makes touch events of it) and real touches make no mouse
    // events, so the input reads finger events only and sees every touch exactly once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Started before SDL's video, which is the first of the opening's waits. A failed opening
    // waits for it as it returns.
    std::future<RendererPictures> pictures =
        std::async(PICTURE_MAKING, [] { return RendererPictures(); });
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("Could not start SDL's video: ") + SDL_GetError();
        if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreen && IsDisplaylessDriver(driver) && !(asked && driver == asked)) {
        // SDL falls back to a driver without a screen; a window there would never be seen.
        error = "No display found (SDL could only start its '" + driver +
                "' video driver): run on a desktop, set DISPLAY or WAYLAND_DISPLAY, or render "
                "offscreen";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }

    int w = std::max(64, options.width), h = std::max(64, options.height);
    SDL_Rect usable;
    const bool realDisplay = !options.offscreen && !IsDisplaylessDriver(driver);
    if (realDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        h > usable.h) {
        // Keep the shape, lose the size: a phone-tall window must fit a laptop screen.
        const float k = float(usable.h) * 0.94f / float(h);
        w = int(float(w) * k), h = int(float(h) * k);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= realDisplay ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN) : SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> win(new Window());
    win->options_ = options;
    win->offscreen_ = !realDisplay;
    win->sdl_ = std::make_unique<Handles>();
    win->sdl_->pictures = std::move(pictures);
    std::string lastError;
    for (const Profile& p : PROFILES) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The renderer draws into its own buffers; the window's only receives finished frames.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_Window* sw = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!sw) {
            lastError = SDL_GetError();
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(sw);
        if (!ctx) {
            lastError = SDL_GetError();
            SDL_DestroyWindow(sw);
            continue;
        }
        win->sdl_->window = sw;
        win->sdl_->context = ctx;
        win->gles_ = p.gles;
        break;
    }
    if (!win->sdl_->window) {
        error = "Could not make an OpenGL 3.3 or OpenGL ES 3.0 context: " + lastError;
        win->sdl_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->sdl_->window, win->sdl_->context);
    const int version = ContextVersion(win->gles_);
    if (version < (win->gles_ ? 30 : 33)) {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old: the renderer needs OpenGL 3.3 or OpenGL ES 3.0";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync && realDisplay ? 1 : 0);
    if (realDisplay) {
        GuardXWindow(win->sdl_->window);
        win->guarded_ = true;
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    win->glDescription_ = str(GL_VERSION) + ", " + str(GL_RENDERER);
    Log::Info("Window " + std::to_string(win->DrawableWidth()) + "x" +
              std::to_string(win->DrawableHeight()) + " on " + driver + ", OpenGL " +
              win->glDescription_);
    // The pictures were made beside the window's making; that ends here, so that no thread
    // outlives the opening (a window kept to the end of the process would have it paint while
    // the process takes its statics down).
    win->sdl_->pictures.wait();
    return win;
}

Window::~Window() {
    MERGELANE_ASSERT(renderer_ == nullptr,
                     "destroy the engine (and its renderer) before its window");
    if (!sdl_) return;
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (guarded_) ReleaseXWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (options_.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

RendererPictures Window::TakePictures() {
    return sdl_->pictures.valid() ? sdl_->pictures.get() : RendererPictures();
}

std::unique_ptr<RenderBackend> Window::CreateRenderer() {
    MERGELANE_ASSERT(renderer_ == nullptr, "a window has one renderer at a time");
    return std::make_unique<GlRenderer>(*this);
}

std::unique_ptr<InputBackend> Window::CreateInput() {
    SdlInput::WindowLink link;
    link.drawableSize = [this](int& w, int& h) {
        w = DrawableWidth();
        h = DrawableHeight();
    };
    link.isLost = [this] { return IsLost(); };
    return std::make_unique<SdlInput>(std::move(link));
}

bool Window::SaveScreenshot(const std::string& pngPath) {
    std::optional<Pixmap> frame = ReadPixels();
    if (!frame) {
        Log::Error("No screenshot written to " + pngPath + ": no frame has been rendered yet");
        return false;
    }
    return PngFile::Write(pngPath, *frame);
}

std::optional<Pixmap> Window::ReadPixels() {
    if (!renderer_) return std::nullopt;
    return renderer_->ReadFrame();
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return h;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool Window::IsSoftwareRenderer() const {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glDescription_.find(name) != std::string::npos) return true;
    return false;
}

bool Window::IsLost() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    return guarded_ && Guard().lost;
#else
    return false;
#endif
}

void Window::Finish() {
    glFinish();
}

void Window::Present() {
    SDL_GL_SwapWindow(sdl_->window);
    // How long a start takes is measured to this line (tools/start-time.sh).
    if (!presented_) Log::Info("The first frame is on screen");
    presented_ = true;
}

}  // namespace platform
