// Procedural meshes: a rounded cube made by pulling a subdivided cube onto a rounded box, the
// skins' alternative cubes, and the simple shapes of power-ups, coins and effects.
#include "platform/render/gl/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// Collects one mesh while a shape function runs. Vertices go in first and are then joined by the
// indices Add returned. Both Tri forms and FlatTri settle the winding themselves, so corners may
// be named in either direction as long as the outward side is right.
class Builder {
public:
    MeshData mesh;

    std::uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }

    /// Adds a triangle facing `outward`. In our left-handed world a triangle that appears
    /// counter-clockwise on screen has its cross product pointing away from the viewer.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        const Vec3 pa = mesh.vertices[a].position;
        const Vec3 n = Cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
        // A positive dot product means the cross product points outwards, against the winding
        // rule; exchanging two corners reverses it. For Plane's first triangle the edges (1,0,0)
        // and (1,0,1) give (0,-1,0), which is -1 against up, so the order is kept.
        if (Dot(n, outward) > 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Takes the outward side from the sum of the corner normals, so those must already be right
    // when the triangle is added.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh.vertices;
        Tri(a, b, c, v[a].normal + v[b].normal + v[c].normal);
    }
    // Splits along the diagonal from a to c, so the corners must follow the perimeter; a crossed
    // order would make the two triangles overlap.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    /// A flat-shaded triangle whose outward side is away from `centre`.
    void FlatTri(Vec3 a, Vec3 b, Vec3 c, Vec3 centre) {
        // The direction from `centre` to the middle of the triangle. It only settles a sign, so
        // `centre` can be any point behind the facet's plane.
        Vec3 outward = (a + b + c) / 3.0f - centre;
        Vec3 n = Cross(b - a, c - a).Normalized();
        if (Dot(n, outward) < 0) n = -n;
        // The normal points out; the winding rule wants the cross product pointing in.
        if (Dot(Cross(b - a, c - a), n) > 0) std::swap(b, c);
        std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
        // Fresh vertices for each facet, since a shared corner could hold just one normal and the
        // edge would shade smooth. The UVs project x and y, so (-0.5, 0.5) lands at (0, 0).
        for (Vec3 p : {a, b, c}) mesh.vertices.push_back({p, n, {p.x + 0.5f, 0.5f - p.y}});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }

    // Copies `other` in behind what is already here. The base is read before the first push,
    // because the copied indices count from there. Normals are left alone, which holds for a shift
    // and a positive uniform scale. `other` must not be this builder's own mesh, as the loop would
    // then walk a growing vector.
    void Append(const MeshData& other, Vec3 offset, float scale) {
        std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (MeshVertex v : other.vertices) {
            v.position = v.position * scale + offset;
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t i : other.indices) mesh.indices.push_back(base + i);
    }
};

float Axis(Vec3 v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}
void SetAxis(Vec3& v, int a, float value) {
    (a == 0 ? v.x : (a == 1 ? v.y : v.z)) = value;
}

/// Grid coordinates across a face: dense within `radius` of the edges, where the rounding is.
std::vector<float> FaceCoordinates(float radius, int edgeSteps) {
    // Ascending from -0.5 to 0.5: radius 0.12 with one step gives -0.5, -0.38, 0.38, 0.5. The flat
    // middle is a single wide cell. `edgeSteps` must be at least 1, as it is a divisor.
    std::vector<float> c;
    for (int k = 0; k <= edgeSteps; ++k) c.push_back(-0.5f + radius * float(k) / float(edgeSteps));
    for (int k = 0; k <= edgeSteps; ++k)
        c.push_back(0.5f - radius + radius * float(k) / float(edgeSteps));
    // At radius 0.5 the two runs meet at 0, and the repeated value would make a row of cells
    // without area. Removing neighbours is enough because the values ascend.
    c.erase(
        std::unique(c.begin(), c.end(), [](float x, float y) { return std::fabs(x - y) < 1e-6f; }),
        c.end());
    return c;
}

/// A box of half size 0.5 with its edges rounded to `radius`; `bulge` puffs the faces out.
MeshData RoundedBox(float radius, int edgeSteps, float bulge) {
    Builder b;
    const std::vector<float> coords = FaceCoordinates(radius, edgeSteps);
    const int n = static_cast<int>(coords.size());
    const float inner = 0.5f - radius;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order: on a y face, u runs along z and v along x.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            Vec3 faceNormal{};
            SetAxis(faceNormal, axis, sign);
            std::vector<std::uint32_t> ids;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    Vec3 p{};
                    SetAxis(p, axis, 0.5f * sign);
                    SetAxis(p, ua, coords[i]);
                    SetAxis(p, va, coords[j]);
                    // The nearest point of an inner box shrunk by the radius. Pushing out from it
                    // by exactly `radius` gives the rounded surface. With radius 0.12 the corner
                    // (0.5, 0.5, 0.5) has its inner point at 0.38 on each axis and ends near
                    // 0.449, while the middle of a face stays at 0.5.
                    Vec3 in{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner),
                            std::clamp(p.z, -inner, inner)};
                    Vec3 d = p - in;
                    // With a radius of zero the grid point lies on the inner box and d has no
                    // direction, so the face normal stands in.
                    Vec3 nrm = d.Length() > 1e-6f ? d.Normalized() : faceNormal;
                    Vec3 pos = in + nrm * radius;
                    if (bulge > 0) {
                        float u = coords[i] * 2, v = coords[j] * 2;
                        // Falls to 0 where u or v is 1 or -1, so the border of a face does not
                        // move and still meets its neighbour. At coordinates 0.26 and 0.26, u and
                        // v are 0.52 and k is about 0.53.
                        float k = (1 - u * u) * (1 - v * v);
                        SetAxis(pos, axis, Axis(pos, axis) + sign * bulge * k);
                        // The normal follows the slope of the puffed face.
                        if (d.Length() <= 1e-6f) {
                            Vec3 tilt{};
                            SetAxis(tilt, ua, 4 * bulge * u * (1 - v * v));
                            SetAxis(tilt, va, 4 * bulge * v * (1 - u * u));
                            nrm = (faceNormal + tilt).Normalized();
                        }
                    }
                    // Points on an edge between faces are stored once per face, with equal
                    // positions and normals but UVs of their own.
                    ids.push_back(b.Add(pos, nrm, {coords[i] + 0.5f, 0.5f - coords[j]}));
                }
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    // The four corners of one grid cell, in order round it; `ids` is stored row by
                    // row, so the next row is n entries further on.
                    std::uint32_t a = ids[j * n + i], c = ids[j * n + i + 1];
                    std::uint32_t d = ids[(j + 1) * n + i + 1], e = ids[(j + 1) * n + i];
                    b.Tri(a, c, d, faceNormal);
                    b.Tri(a, d, e, faceNormal);
                }
        }
    }
    return b.mesh;
}

// Rebuilds a mesh with three vertices of its own per triangle, dropping the old normals and UVs.
// Outward is judged from the origin, so the shape must surround it.
MeshData FlatShaded(const MeshData& smooth) {
    Builder b;
    for (std::size_t t = 0; t + 2 < smooth.indices.size(); t += 3) {
        const auto& v = smooth.vertices;
        Vec3 pa = v[smooth.indices[t]].position, pb = v[smooth.indices[t + 1]].position,
             pc = v[smooth.indices[t + 2]].position;
        // The cross product's length is twice the area; a triangle without area has no normal to
        // compute.
        if (Cross(pb - pa, pc - pa).Length() < 1e-9f) continue;
        b.FlatTri(pa, pb, pc, Vec3{});
    }
    return b.mesh;
}

// Four vertices per face, 24 in all, because the three faces meeting at a corner need different
// normals and UVs.
MeshData Box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            Vec3 n{};
            SetAxis(n, axis, sign);
            std::array<std::uint32_t, 4> ids{};
            const float corners[4][2] = {
                {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) {
                Vec3 p{};
                SetAxis(p, axis, 0.5f * sign);
                SetAxis(p, ua, corners[k][0]);
                SetAxis(p, va, corners[k][1]);
                ids[k] = b.Add(p, n, {corners[k][0] + 0.5f, 0.5f - corners[k][1]});
            }
            b.Quad(ids[0], ids[1], ids[2], ids[3]);
        }
    return b.mesh;
}

// A unit square at y = 0 with one side only: its normals and winding face up.
MeshData Plane() {
    Builder b;
    const Vec3 up = Vec3::Up();
    std::uint32_t a = b.Add({-0.5f, 0, -0.5f}, up, {0, 0});
    std::uint32_t c = b.Add({0.5f, 0, -0.5f}, up, {1, 0});
    std::uint32_t d = b.Add({0.5f, 0, 0.5f}, up, {1, 1});
    std::uint32_t e = b.Add({-0.5f, 0, 0.5f}, up, {0, 1});
    b.Quad(a, c, d, e);
    return b.mesh;
}

// Rows run from the top pole to the bottom one. The last column repeats the first position with u
// = 1 instead of 0, so the texture does not run backwards across the seam. 16 rings and 32
// segments make 17 * 33 = 561 vertices.
MeshData Sphere(int rings, int segments) {
    Builder b;
    std::vector<std::uint32_t> ids;
    for (int r = 0; r <= rings; ++r) {
        float phi = PI * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * PI * float(s) / float(segments);
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            ids.push_back(b.Add(n * 0.5f, n, {float(s) / segments, float(r) / rings}));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = ids[r * (segments + 1) + s], c = ids[r * (segments + 1) + s + 1];
            std::uint32_t d = ids[(r + 1) * (segments + 1) + s + 1],
                          e = ids[(r + 1) * (segments + 1) + s];
            // At a pole a whole row shares one position, so one triangle of each cell there would
            // have no area. The first is left out at the top and the second at the bottom.
            if (r > 0) b.Tri(a, c, d);
            if (r + 1 < rings) b.Tri(a, d, e);
        }
    return b.mesh;
}

/// A cylinder around `axis` (1: y, 2: z), radius 0.5, from -half to +half along the axis.
MeshData Cylinder(int segments, int axis, float half) {
    Builder b;
    // Maps the circle's plane and the length onto the chosen axis; a value other than 1 gives z.
    auto place = [&](float x, float y, float along) {
        return axis == 1 ? Vec3{x, along, y} : Vec3{x, y, along};
    };
    std::vector<std::uint32_t> lo, hi;
    for (int s = 0; s <= segments; ++s) {
        float t = 2 * PI * float(s) / float(segments);
        float x = 0.5f * std::cos(t), y = 0.5f * std::sin(t);
        Vec3 n = place(std::cos(t), std::sin(t), 0);
        lo.push_back(b.Add(place(x, y, -half), n, {float(s) / segments, 1}));
        hi.push_back(b.Add(place(x, y, half), n, {float(s) / segments, 0}));
    }
    for (int s = 0; s < segments; ++s) b.Quad(lo[s], lo[s + 1], hi[s + 1], hi[s]);
    for (float sign : {-1.0f, 1.0f}) {
        // The caps get their own rim vertices, since their normals run along the axis while the
        // wall's point sideways.
        Vec3 n = place(0, 0, sign);
        std::uint32_t centre = b.Add(place(0, 0, sign * half), n, {0.5f, 0.5f});
        std::vector<std::uint32_t> rim;
        for (int s = 0; s <= segments; ++s) {
            float t = 2 * PI * float(s) / float(segments);
            rim.push_back(b.Add(place(0.5f * std::cos(t), 0.5f * std::sin(t), sign * half), n,
                                {0.5f + 0.5f * std::cos(t), 0.5f - 0.5f * std::sin(t)}));
        }
        for (int s = 0; s < segments; ++s) b.Tri(centre, rim[s], rim[s + 1], n);
    }
    return b.mesh;
}

/// A flat outline in the xy plane, extruded to `half` either side of z = 0, with its front and
/// back raised to `dome` at the centre.
MeshData Extruded(const std::vector<Vec2>& outline, float half, float dome, bool smoothFaces) {
    Builder b;
    // The outline closes itself through the modulo, so its first point must not be repeated at the
    // end. The faces are fans from a point on the z axis, so the whole outline must be visible
    // from the origin.
    const int n = static_cast<int>(outline.size());
    for (float sign : {-1.0f, 1.0f}) {
        Vec3 faceN{0, 0, sign};
        Vec3 apex{0, 0, sign * (half + dome)};
        if (smoothFaces) {
            std::uint32_t c = b.Add(apex, faceN, {0.5f, 0.5f});
            std::vector<std::uint32_t> rim;
            for (Vec2 p : outline) {
                Vec3 q{p.x, p.y, sign * half};
                // Lean the rim normal outwards so a domed face shades like a cushion.
                Vec3 nrm = (faceN + Vec3{p.x, p.y, 0} * (dome * 4)).Normalized();
                rim.push_back(b.Add(q, nrm, {p.x + 0.5f, 0.5f - p.y}));
            }
            for (int i = 0; i < n; ++i) b.Tri(c, rim[i], rim[(i + 1) % n], faceN);
        } else {
            for (int i = 0; i < n; ++i) {
                Vec2 p = outline[i], q = outline[(i + 1) % n];
                b.FlatTri(apex, {p.x, p.y, sign * half}, {q.x, q.y, sign * half}, Vec3{0, 0, 0});
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % n];
        Vec3 a{p.x, p.y, -half}, c{q.x, q.y, -half}, d{q.x, q.y, half}, e{p.x, p.y, half};
        // The edge turned by a quarter. Which side it lands on depends on the outline's direction,
        // so it is checked against the edge's midpoint, seen from the origin, and outlines may run
        // either way.
        Vec3 out = Vec3{q.y - p.y, p.x - q.x, 0}.Normalized();
        Vec3 mid = (a + d) * 0.5f;
        if (Dot(out, mid) < 0) out = -out;
        std::uint32_t ia = b.Add(a, out, {0, 0}), ic = b.Add(c, out, {1, 0});
        std::uint32_t id = b.Add(d, out, {1, 1}), ie = b.Add(e, out, {0, 1});
        b.Tri(ia, ic, id, out);
        b.Tri(ia, id, ie, out);
    }
    return b.mesh;
}

MeshData Star() {
    std::vector<Vec2> outline;
    for (int i = 0; i < 10; ++i) {
        // Even points are the five tips and odd ones the notches between them, starting with a tip
        // straight up.
        float r = (i % 2 == 0) ? 0.5f : 0.21f;
        float t = PI / 2 + PI * float(i) / 5.0f;
        // A five-pointed star reaches 0.5 up but only about 0.40 down; the shift makes that 0.47
        // and 0.43, closer to centred.
        outline.push_back({r * std::cos(t), r * std::sin(t) - 0.03f});
    }
    return Extruded(outline, 0.06f, 0.1f, false);
}

MeshData Heart() {
    std::vector<Vec2> outline;
    const int n = 48;
    for (int i = 0; i < n; ++i) {
        float t = 2 * PI * float(i) / float(n);
        // The exponent is a whole number, so pow accepts a negative sine and keeps its sign,
        // giving the left half.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // y runs from -17 to about 12, so adding 2.5 centres it, and dividing by 34 leaves roughly
        // 0.43 above and below and 0.47 to each side.
        outline.push_back({x / 34.0f, (y + 2.5f) / 34.0f});
    }
    return Extruded(outline, 0.08f, 0.1f, true);
}

MeshData Gem() {
    Builder b;
    const int n = 8;
    std::vector<Vec3> table, girdle;
    for (int i = 0; i < n; ++i) {
        // The half step puts corners at 22.5 degrees, 67.5 and so on, so that a facet, not an
        // edge, faces along x and z.
        float t = 2 * PI * (float(i) + 0.5f) / float(n);
        table.push_back({0.28f * std::cos(t), 0.3f, 0.28f * std::sin(t)});
        girdle.push_back({0.5f * std::cos(t), 0.08f, 0.5f * std::sin(t)});
    }
    const Vec3 centre{0, 0, 0};
    const Vec3 top{0, 0.3f, 0}, culet{0, -0.5f, 0};
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Per side: a slice of the flat top, two triangles for the sloping crown, which lie in one
        // plane and so shade as one facet, and one triangle down to the point.
        b.FlatTri(top, table[i], table[j], Vec3{0, -1, 0});
        b.FlatTri(table[i], girdle[i], girdle[j], centre);
        b.FlatTri(table[i], girdle[j], table[j], centre);
        b.FlatTri(girdle[i], culet, girdle[j], centre);
    }
    return b.mesh;
}

MeshData Coin() {
    Builder b;
    b.Append(Cylinder(40, 2, 0.05f), {}, 1.0f);
    // A raised face on both sides, so a coin reads as a coin at a glance.
    MeshData face = Cylinder(40, 2, 0.066f);
    // Narrows the second cylinder to radius 0.36 but keeps its length, so it runs right through
    // the body and stands out by 0.016 at both ends.
    for (MeshVertex& v : face.vertices)
        v.position = {v.position.x * 0.72f, v.position.y * 0.72f, v.position.z};
    b.Append(face, {}, 1.0f);
    return b.mesh;
}

/// A rounded body with a raised square plate on each face, like a framed tile.
MeshData PanelCube() {
    Builder b;
    MeshData body = RoundedBox(0.2f, 4, 0);
    // Brings the body's faces in to 0.47, leaving room for the plates.
    for (MeshVertex& v : body.vertices) v.position = v.position * 0.94f;
    b.Append(body, {}, 1.0f);
    MeshData plate = RoundedBox(0.08f, 3, 0);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            MeshData p = plate;
            for (MeshVertex& v : p.vertices) {
                Vec3 q = v.position;
                Vec3 scale{0.76f, 0.76f, 0.76f};
                // Flattens the plate to a half thickness of 0.03 and a half width of 0.38. Moved
                // out by 0.47 it spans 0.44 to 0.50, so its back is sunk in the body and its front
                // lies at the usual cube face.
                SetAxis(scale, axis, 0.06f);
                q = {q.x * scale.x, q.y * scale.y, q.z * scale.z};
                SetAxis(q, axis, Axis(q, axis) + sign * 0.47f);
                v.position = q;
            }
            b.Append(p, {}, 1.0f);
        }
    return b.mesh;
}

}  // namespace

MeshData MeshFactory::Make(MeshKind kind) {
    switch (kind) {
        // One step across each rounded edge: smooth normals hide the facets at phone sizes, and a
        // software renderer pays for every vertex of sixty cubes.
        case MeshKind::RoundedCube:
            // Four grid lines each way make 16 vertices a face, 96 in all.
            return RoundedBox(ROUNDED_CUBE_RADIUS, 1, 0);
        case MeshKind::Cube:
            return Box();
        case MeshKind::Plane:
            return Plane();
        case MeshKind::Sphere:
            return Sphere(16, 32);
        case MeshKind::Cylinder:
            return Cylinder(32, 1, 0.5f);
        case MeshKind::Star:
            return Star();
        case MeshKind::Heart:
            return Heart();
        case MeshKind::Gem:
            return Gem();
        case MeshKind::Coin:
            return Coin();
        case MeshKind::ChamferCube:
            // One step on either side of an edge, shaded flat, turns each edge into two narrow
            // bevels.
            return FlatShaded(RoundedBox(0.16f, 1, 0));
        case MeshKind::PillowCube: {
            // Puffed faces, shrunk back so their middles stay at 0.5 under the labels.
            MeshData m = RoundedBox(0.24f, 4, 0.07f);
            for (MeshVertex& v : m.vertices) v.position = v.position * (0.5f / 0.57f);
            return m;
        }
        case MeshKind::PanelCube:
            return PanelCube();
    }
    // Reached only by a value outside the kinds listed above.
    return Box();
}

}  // namespace platform
