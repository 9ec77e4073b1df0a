// SDL events to the engine's touches: finger bookkeeping across frames, keys, quit and resize.
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"

namespace platform {

namespace {

/// SDL gives finger positions as fractions of the window; a finger dragged off the window goes a
/// little past 0 or 1. Far past it is a broken device, and in pixels it would overflow.
constexpr float MAX_FRACTION = 1000.0f;

bool Placeable(float x, float y) {
    return IsUsablePosition({x, y}) && std::fabs(x) <= MAX_FRACTION && std::fabs(y) <= MAX_FRACTION;
}

}  // namespace

SdlInput::Finger* SdlInput::Find(std::int64_t device, std::int64_t finger) {
    for (Finger& f : fingers_)
        if (f.device == device && f.id == finger && f.stage != Stage::Lifted) return &f;
    return nullptr;
}

void SdlInput::FingerDown(std::int64_t device, std::int64_t finger, float x, float y) {
    // A finger the system cannot place is no touch at all; one already down stays where it was.
    if (!Placeable(x, y)) return;
    if (Finger* old = Find(device, finger)) {
        // A down without the up before it: the system lost the lift; start over.
        old->stage = Stage::New;
        old->position = {x, y};
        old->moved = false;
        return;
    }
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.fingerId == id; }))
        ++id;
    fingers_.push_back({device, finger, id, {x, y}, Stage::New, false});
}

void SdlInput::FingerMotion(std::int64_t device, std::int64_t finger, float x, float y) {
    if (!Placeable(x, y)) return;
    if (Finger* f = Find(device, finger)) {
        f->position = {x, y};
        f->moved = true;
    }
}

void SdlInput::FingerUp(std::int64_t device, std::int64_t finger, float x, float y) {
    Finger* f = Find(device, finger);
    if (!f) return;
    if (Placeable(x, y)) f->position = {x, y};
    f->stage = f->stage == Stage::New ? Stage::LiftedAfterNew : Stage::Lifted;
}

void SdlInput::Emit(InputState& state, int screenW, int screenH) {
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = {f.position.x * float(screenW), f.position.y * float(screenH)};
        switch (f.stage) {
            case Stage::New:
                t.phase = TouchPhase::Began;
                f.stage = Stage::Down;
                break;
            case Stage::LiftedAfterNew:
                // Seen for the first time and already lifted: began now, ends next frame.
                t.phase = TouchPhase::Began;
                f.stage = Stage::Lifted;
                f.moved = false;
                state.touches.push_back(t);
                continue;
            case Stage::Lifted:
                t.phase = TouchPhase::Ended;
                f.fingerId = -1;
                break;
            case Stage::Down:
                t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
                break;
        }
        f.moved = false;
        state.touches.push_back(t);
    }
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.fingerId < 0; }),
                   fingers_.end());
    if (!state.touches.empty()) state.pointer = state.touches.back().position;
    state.keysDown.insert(keys_.begin(), keys_.end());
    keys_.clear();
    state.wheel += wheel_;
    state.wheelAt = {wheelAt_.x * float(screenW), wheelAt_.y * float(screenH)};
    wheel_ = 0;
}

void SdlInput::Poll(InputState& state) {
    EngineContext& engine = EngineContext::Running();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    Application::Quit();
                    break;
                case SDL_WINDOWEVENT:
                    if (window_.drawableSize && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        int w = 0, h = 0;
                        window_.drawableSize(w, h);
                        engine.SetScreenSize(w, h);
                    }
                    break;
                case SDL_FINGERDOWN:
                    FingerDown(e.tfinger.touchId, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                    break;
                case SDL_FINGERMOTION:
                    FingerMotion(e.tfinger.touchId, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                    break;
                case SDL_FINGERUP:
                    FingerUp(e.tfinger.touchId, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    switch (e.key.keysym.sym) {
                        case SDLK_a:
                            KeyDown(Key::A);
                            break;
                        case SDLK_s:
                            KeyDown(Key::S);
                            break;
                        case SDLK_d:
                            KeyDown(Key::D);
                            break;
                        case SDLK_p:
                            KeyDown(Key::P);
                            break;
                        case SDLK_SPACE:
                            KeyDown(Key::Space);
                            break;
                        case SDLK_ESCAPE:
                        case SDLK_AC_BACK:
                            KeyDown(Key::Escape);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEWHEEL: {
                    // The wheel has no finger of its own; the mouse's place, as a fraction of
                    // the window, says which list it turns.
                    int mx = 0, my = 0, ww = 0, wh = 0;
                    SDL_GetMouseState(&mx, &my);
                    if (SDL_Window* w = SDL_GetWindowFromID(e.wheel.windowID))
                        SDL_GetWindowSize(w, &ww, &wh);
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    if (ww > 0 && wh > 0)
                        Wheel(flip * static_cast<float>(e.wheel.y),
                              static_cast<float>(mx) / float(ww),
                              static_cast<float>(my) / float(wh));
                    break;
                }
                default:
                    // Mouse button and motion events are the mouse's own copy of finger 0: ignored.
                    break;
            }
        }
    }
    // A window destroyed from outside sends no close event; it ends the game as one would.
    if (window_.isLost && window_.isLost()) Application::Quit();
    Emit(state, engine.ScreenWidth(), engine.ScreenHeight());
}

}  // namespace platform
