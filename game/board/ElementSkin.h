// What a cube of a given value wears.
#pragma once

#include <optional>

#include "platform/render/Material.h"

namespace game {

/// The skin lookup's answer: the skin's material (none when its resource is missing) and its kind
/// (0: swap the material in; n > 0: show the cube's n-th alternative mesh instead).
struct ElementSkin {
    std::optional<platform::Material> material;
    int type = 0;
};

}  // namespace game
