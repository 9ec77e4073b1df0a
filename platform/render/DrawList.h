// The scene lists the renderer reads each frame, one per kind of drawable component.
#pragma once

namespace platform {

/// Numbers of the renderer's lists among the scene's (Scene::Listed). Each drawable class names
/// its own as SCENE_LIST and joins it through Behaviour::SceneList, so that a frame reaches its
/// meshes, labels and effects without asking every behaviour of the scene what it is.
enum class DrawList { Meshes, Labels, Particles, Trails, DashedLines, Cameras, UiRects, Count };

}  // namespace platform
