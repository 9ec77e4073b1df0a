// The template of a play field: floor, walls, launch point and game-over line.
#pragma once

#include <memory>

namespace platform {
struct Template;
}

namespace scenes {

/// A play field whose origin is the world origin when in use: a floor tagged "floor" with its top
/// at y = 0, side walls just outside x = -5 and x = 5, a far wall, a low stop behind the player's
/// end, the child "CUBE_SPAWN_POINT" (the launch point) and the child "GAMEOVER_LINE" with its
/// trigger volume and line behaviour. A depth-move tween brings a new field in from where it is
/// made; a field change reuses it to slide the old field away.
std::shared_ptr<platform::Template> MakeFieldTemplate();

}  // namespace scenes
