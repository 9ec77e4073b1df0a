// Draws a mesh with a material at its object's placement.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace platform {

/// Meshes the renderer knows how to make.
enum class MeshKind { RoundedCube, Cube, Plane, Sphere, Cylinder, Star, Heart, Gem, Coin };

/// A visible mesh; drawn while enabled and active, scaled by the object's world scale.
class MeshRenderer : public Behaviour {
public:
    MeshKind mesh = MeshKind::RoundedCube;
    Material material;
    bool castShadows = true;
};

}  // namespace platform
