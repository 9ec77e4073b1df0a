// What the front screens show, read for automation: the controls that can be clicked, the open
// panels and their texts, the switches, the tournament, the skins and the store's offers.
#pragma once

namespace platform {
class JsonValue;
}

namespace game {

/// Adds the front screens' part to the drive protocol's state answer. Safe in any scene: what
/// the scene does not hold is read from the preference store or left out.
class FrontProbe {
public:
    static void Fill(platform::JsonValue& state);
};

}  // namespace game
