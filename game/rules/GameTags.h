// Tags that mark cube, floor and advertising objects.
#pragma once

namespace game {

class GameTags {
public:
    /// Every cube object, special cubes included.
    static constexpr const char* CUBE = "cube";
    /// The surviving advertising object; the legacy home screen makes one only when none exists.
    static constexpr const char* ADMOB = "admob";
    /// The play field's floor.
    static constexpr const char* FLOOR = "floor";
};

}  // namespace game
