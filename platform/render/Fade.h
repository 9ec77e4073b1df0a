// Scene changes behind a coloured full-screen fade.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

class Image;

/// The overlay of one fade: a top-layer full-screen image that survives the scene change. It
/// fades in over `seconds`, loads the scene, fades out over `seconds` and removes itself. Timing
/// is game time, so headless runs fade the same way.
class Fade : public Behaviour {
public:
    static constexpr float DEFAULT_SECONDS = 0.5f;
    /// Above every other UI layer.
    static constexpr int LAYER = 10000;

    /// Changes to scene `name` behind a fade of `color` (its alpha is ignored). A request while
    /// another fade runs is refused with a log line (a fade in progress is not cancelled);
    /// returns whether this one started.
    static bool LoadScene(const std::string& name, Color color, float seconds = DEFAULT_SECONDS);
    /// True from a LoadScene until its overlay has faded out.
    static bool IsFading();

    std::string sceneName;
    Color color = Color::White();
    float seconds = DEFAULT_SECONDS;

    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    void FitScreen();
    ObjectRef<Image> image_;
};

}  // namespace platform
