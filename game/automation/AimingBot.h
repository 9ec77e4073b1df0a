// A bot's aim that reads the board as a player sees it: the drive protocol's state answer.
#pragma once

#include <optional>

namespace platform {
class JsonValue;
}

namespace game {

/// Where to throw the waiting cube, from a state answer ("launch" and "cubes"): at the nearest
/// cube of the waiting cube's value that the throw reaches with nothing in between, else down
/// the lane whose first cube lies farthest off (an empty lane first). The answer is an x within
/// the drag limits; empty when no cube waits.
class AimingBot {
public:
    static std::optional<float> ChooseX(const platform::JsonValue& state);
};

}  // namespace game
