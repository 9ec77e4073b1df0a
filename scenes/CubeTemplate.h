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

/// The power-up cubes that take the launch point: thrown like a cube, with the cube's body, a
/// cube-sized collider, an aim line and a trail, and a look of their own so the player sees at
/// once what waits. `cubeTemplate` lends its body settings, read at each creation.
/// The bomb: a black ball with a fuse and a spark.
std::shared_ptr<platform::Template> MakeBombTemplate(
    std::shared_ptr<platform::Template> cubeTemplate);
/// The heart: a red heart, with a burst of small hearts under the child "HeartParticle" that
/// shows when it is thrown.
std::shared_ptr<platform::Template> MakeHeartTemplate(
    std::shared_ptr<platform::Template> cubeTemplate);
/// The tornado: a pale funnel of stacked rings.
std::shared_ptr<platform::Template> MakeTornadoTemplate(
    std::shared_ptr<platform::Template> cubeTemplate);

}  // namespace scenes
