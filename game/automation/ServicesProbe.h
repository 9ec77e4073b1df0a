// What the advertising flow, the rate prompt, the tuning panel and the outside services show,
// read for automation.
#pragma once

namespace platform {
class JsonValue;
}

namespace game {

/// Fills the drive protocol's state answer with the advertisement on screen, the reward window,
/// the loading overlay, the rate and tuning panels, and the services' records. Every read is
/// safe in any scene.
class ServicesProbe {
public:
    static void Fill(platform::JsonValue& state);
};

}  // namespace game
