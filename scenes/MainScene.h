// The gameplay scene "Main".
#pragma once

namespace platform {
class Scene;
}

namespace scenes {

struct FieldParts;

/// The physical content of the gameplay scene (camera, the first play field, drop points, the
/// point new fields come from, the cube pool and the touch dispatcher), without the gameplay
/// managers and HUD. Returns the handles the gameplay side wires to.
FieldParts BuildMainField(platform::Scene& scene);

/// The whole gameplay scene: BuildMainField, then the gameplay managers and HUD on top.
void BuildMainScene(platform::Scene& scene);

}  // namespace scenes
