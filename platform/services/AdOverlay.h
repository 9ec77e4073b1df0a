// Draws what the advertising network has on screen: the full-screen advertisement with its
// close control, and the banner at the bottom edge.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

class SceneObject;
class Text;

/// Mirrors the engine's advertising network each frame. A network that draws for itself (a
/// phone's) or draws nothing (the desktop's) reports nothing on screen, so this shows nothing.
/// Its object survives scene changes, as an advertisement outlives the scene behind it.
class AdOverlay : public Behaviour {
public:
    /// Names of the controls, for whoever clicks them by name.
    static constexpr const char* CLOSE_BUTTON = "AdCloseButton";
    /// The banner's height along the bottom edge, in reference pixels; what is laid out at the
    /// bottom moves up by this while a banner shows.
    static constexpr float BANNER_HEIGHT = 90;

    ObjectRef<SceneObject> fullScreen;
    ObjectRef<SceneObject> banner;
    ObjectRef<Text> title;

    /// Makes the overlay's objects, hidden, as a root of `scene` that survives scene changes.
    static AdOverlay& Build(Scene& scene);

    void Update() override;
};

}  // namespace platform
