// Scene changes behind a coloured full-screen fade.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

class Image;

/// The overlay of one fade: a top-layer full-screen image on an object that survives the scene
/// change, taking every touch meant for UI below it while it lasts (world input, which reads
/// touches itself, is not held back). It fades in over `seconds`, asks for the scene at
/// the end of that frame, fades out over `seconds` in the new scene and then removes itself. Timing
/// is game time, so headless runs fade the same way. Main thread only.
class Fade : public Behaviour {
public:
    static constexpr float DEFAULT_SECONDS = 0.5f;
    /// Above every other UI layer.
    static constexpr int LAYER = 10000;

    /// Changes to scene `name` behind a fade of `color` (its alpha is ignored). A request while
    /// another fade runs takes that fade over, with a log line: the overlay turns to `color` and
    /// fades in from where it stands to load `name`, so the latest scene asked for is the one that
    /// opens, whether the earlier one has loaded already or not.
    static void LoadScene(const std::string& name, Color color, float seconds = DEFAULT_SECONDS);
    /// True from a LoadScene until its overlay has gone.
    static bool IsFading();

    const std::string& SceneName() const { return sceneName_; }
    /// Current opacity of the overlay, 0 to 1.
    float Alpha() const;

    void Update() override;

private:
    /// Fades in from `from` to full cover, loads the scene, fades out and goes.
    void Begin(std::string sceneName, Color color, float seconds, float from);
    void SetAlpha(float alpha);
    void FitScreen();

    std::string sceneName_;
    float seconds_ = DEFAULT_SECONDS;
    ObjectRef<Image> image_;
};

}  // namespace platform
