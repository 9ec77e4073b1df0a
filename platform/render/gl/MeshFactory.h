// The vertex data of every MeshKind, made once in code (the repository holds no model files).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Triangles with outward normals, wound counter-clockwise as seen from outside on screen.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// Builds the meshes described at MeshKind.
class MeshFactory {
public:
    static MeshData Make(MeshKind kind);
    /// Corner radius of RoundedCube; labels sit on the flat part of the faces inside it.
    static constexpr float ROUNDED_CUBE_RADIUS = 0.12f;
};

}  // namespace platform
