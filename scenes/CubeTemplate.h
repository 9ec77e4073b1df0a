// The template of numbered, heavy and launch cubes, shared by the pool and the spawn controller.
#pragma once

#include <memory>

namespace platform {
struct Template;
}

namespace scenes {

/// A 1.6-unit rounded cube with a rigid body, a value label on each face, an aim line, a trail
/// (off until thrown), an audio source whose own clip is the heavy cube's falling sound, the
/// plain, wood, iron and rock materials, the alternative skin meshes and a tween for pattern
/// drops. Its body settings are read at each creation, so a change reaches every later cube.
std::shared_ptr<platform::Template> MakeCubeTemplate();

}  // namespace scenes
