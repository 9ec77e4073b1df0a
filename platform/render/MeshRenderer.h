// Draws a mesh with a material at its object's placement.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace platform {

/// Meshes the renderer knows how to make. All are about one unit across and centred on the
/// object: the cubes span [-0.5, 0.5] on each axis; Plane is a 1x1 square in the xz plane facing
/// +y; Sphere, Cylinder (axis y, height 1) and Gem fit the unit cube; Star, Heart and Coin are
/// shapes in the xy plane, thin along z, facing -z. ChamferCube, PillowCube and PanelCube are the
/// alternative cube models the skins wear; like RoundedCube their faces' middles lie at 0.5,
/// where the face labels sit.
enum class MeshKind {
    RoundedCube,
    Cube,
    Plane,
    Sphere,
    Cylinder,
    Star,
    Heart,
    Gem,
    Coin,
    ChamferCube,
    PillowCube,
    PanelCube,
};
inline constexpr int MESH_KIND_COUNT = 12;

/// A visible mesh; drawn while enabled and active, scaled by the object's world scale. A
/// material colour with alpha below 1 is drawn see-through, after the solid meshes.
class MeshRenderer : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::Meshes);
    int SceneList() const override { return SCENE_LIST; }

    MeshKind mesh = MeshKind::RoundedCube;
    Material material;
    /// Lays a soft contact shadow on the nearest Plane or Cube below that receives shadows.
    bool castShadows = true;
    /// Planes and boxes that take the contact shadows of meshes above them.
    bool receiveShadows = true;
};

}  // namespace platform
