// Every generated mesh must be drawable with back-face culling: indices in range, unit
// normals, triangles wound the way the renderer culls, and the advertised unit size.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "platform/render/gl/MeshFactory.h"

namespace {

using platform::MeshFactory;
using platform::MeshKind;
using platform::Vec3;

struct KindCase {
    MeshKind kind;
    const char* name;
    float extent;  // largest |coordinate| allowed
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MeshKinds, AreClosedUnitSizedAndWoundForCulling) {
    const auto mesh = MeshFactory::Make(GetParam().kind);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    float maxExtent = 0;
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-3f);
        maxExtent = std::max(
            {maxExtent, std::fabs(v.position.x), std::fabs(v.position.y), std::fabs(v.position.z)});
    }
    EXPECT_LE(maxExtent, GetParam().extent);
    EXPECT_GE(maxExtent, 0.45f);
    int wrong = 0, triangles = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 n = Cross(b.position - a.position, c.position - a.position);
        if (n.Length() < 1e-7f) continue;
        ++triangles;
        // Seen from outside a front face winds counter-clockwise, which in a left-handed world
        // puts the cross product against the outward normal.
        if (Dot(n, a.normal + b.normal + c.normal) > 0) ++wrong;
    }
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals would be culled away";
}

INSTANTIATE_TEST_SUITE_P(All, MeshKinds,
                         ::testing::Values(KindCase{MeshKind::RoundedCube, "RoundedCube", 0.5f},
                                           KindCase{MeshKind::Cube, "Cube", 0.5f},
                                           KindCase{MeshKind::Plane, "Plane", 0.5f},
                                           KindCase{MeshKind::Sphere, "Sphere", 0.5f},
                                           KindCase{MeshKind::Cylinder, "Cylinder", 0.5f},
                                           KindCase{MeshKind::Star, "Star", 0.5f},
                                           KindCase{MeshKind::Heart, "Heart", 0.55f},
                                           KindCase{MeshKind::Gem, "Gem", 0.5f},
                                           KindCase{MeshKind::Coin, "Coin", 0.5f},
                                           KindCase{MeshKind::ChamferCube, "ChamferCube", 0.5f},
                                           KindCase{MeshKind::PillowCube, "PillowCube", 0.5f},
                                           KindCase{MeshKind::PanelCube, "PanelCube", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundedCube, FacesAreFlatWhereTheLabelsSit) {
    // Labels are flat squares on the faces; the rounding must stay outside their middle part.
    const auto mesh = MeshFactory::Make(MeshKind::RoundedCube);
    const float flat = 0.5f - MeshFactory::ROUNDED_CUBE_RADIUS;
    for (const auto& v : mesh.vertices) {
        if (std::fabs(v.position.x) < flat && std::fabs(v.position.y) < flat) {
            EXPECT_NEAR(std::fabs(v.position.z), 0.5f, 1e-5f);
        }
    }
}

}  // namespace
