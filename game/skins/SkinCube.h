// One row of the skin catalogue.
#pragma once

#include <string>

namespace game {

/// A skin: its shop texts and price, the resource name that is both its material and its unlock
/// preference key, the cube value it dresses and its kind (0 material, n > 0 the n-th mesh).
struct SkinCube {
    std::string nameCube;
    std::string description;
    int price = 0;
    std::string cube;
    int valueCube = 0;
    int type = 0;
};

}  // namespace game
