// Sprites painted from signed distance functions: crisp at any cell size, no image files. Each
// has a recipe of shapes, listed by name in atlas order.
#include "platform/render/gl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/engine/Math.h"

namespace platform {

namespace {

using Sdf = std::function<float(Vec2)>;

Vec2 Sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
float Len(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
float Dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive angles turn counter-clockwise, as y points up in a cell.
Vec2 Rotate(Vec2 p, float deg) {
    float c = std::cos(deg * DEG2RAD), s = std::sin(deg * DEG2RAD);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Sets the convention the other shapes follow: negative inside, zero on the outline, positive
// outside. Arguments are captured by value because the returned function outlives this call.
Sdf Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return Len(Sub(p, c)) - r; };
}
Sdf Ellipse(Vec2 c, float rx, float ry) {
    // Close enough to a true distance for the small highlights it paints.
    return [=](Vec2 p) {
        // Scales the ellipse to a unit circle, so the sign is exact but the distance is not. With
        // radii 0.2 and 0.12, a point 0.1 beyond the long end reads as 0.06. Both radii must be
        // above zero.
        Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        return (Len(q) - 1) * std::min(rx, ry);
    };
}
// `half` is the final half size, rounding included: the box is shrunk by `radius` and the distance
// then reduced by it again.
Sdf Box(Vec2 c, Vec2 half, float radius, float angle = 0) {
    return [=](Vec2 p) {
        // Turning the point backwards is the same as turning the box forwards, and keeps the rest
        // of the sum aligned to the axes.
        Vec2 q = Rotate(Sub(p, c), -angle);
        Vec2 d{std::fabs(q.x) - half.x + radius, std::fabs(q.y) - half.y + radius};
        Vec2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        // The first term measures outside the shrunken box, including round its corners; the
        // second is the negative depth inside it. One of them is zero at any point.
        return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}
Sdf Capsule(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = Sub(p, a), ba = Sub(b, a);
        // Position of the nearest point on the segment, from 0 at `a` to 1 at `b`; the clamp is
        // what makes the ends round. The two points must differ, or this divides zero by zero.
        float h = std::clamp(Dot2(pa, ba) / Dot2(ba, ba), 0.0f, 1.0f);
        return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
    };
}
// Takes the outline in either direction and closes it from the last point to the first. The list
// must not be empty, and neighbouring points must differ.
Sdf Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = Dot2(Sub(p, v[0]), Sub(p, v[0]));
        float s = 1;
        // `j` trails one behind `i` and starts at the last point, so the first pass handles the
        // closing edge.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = Sub(v[j], v[i]), w = Sub(p, v[i]);
            float h = std::clamp(Dot2(w, e) / Dot2(e, e), 0.0f, 1.0f);
            Vec2 b{w.x - e.x * h, w.y - e.y * h};
            d = std::min(d, Dot2(b, b));
            // Tests whether this edge crosses the horizontal line through `p` on one particular
            // side. The half-open comparison in y counts a vertex shared by two edges once.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // Each crossing flips the sign, so an odd number leaves it negative: inside. That also
            // makes concave outlines such as stars work.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        // Squared distances are compared in the loop, so a single root here is enough.
        return s * std::sqrt(d);
    };
}
Sdf Ring(Vec2 c, float r, float w) {
    // `w` is half the band's thickness: the ring covers radii from r - w to r + w.
    return [=](Vec2 p) { return std::fabs(Len(Sub(p, c)) - r) - w; };
}
/// Part of a ring from angle a0 to a1 (degrees, counter-clockwise from +x), round ends.
Sdf Arc(Vec2 c, float r, float w, float a0, float a1) {
    return [=](Vec2 p) {
        Vec2 q = Sub(p, c);
        // atan2 answers between -180 and 180, so the angle is raised by full turns until it is at
        // least a0. For an arc from 60 to 350, a point at -30 becomes 330 and lies on the arc.
        float a = std::atan2(q.y, q.x) * RAD2DEG;
        while (a < a0) a += 360;
        // Within the sweep this is the plain ring; beyond it, the distance to the nearer end point
        // gives the round cap.
        if (a <= a1) return std::fabs(Len(q) - r) - w;
        Vec2 e0{c.x + r * std::cos(a0 * DEG2RAD), c.y + r * std::sin(a0 * DEG2RAD)};
        Vec2 e1{c.x + r * std::cos(a1 * DEG2RAD), c.y + r * std::sin(a1 * DEG2RAD)};
        return std::min(Len(Sub(p, e0)), Len(Sub(p, e1))) - w;
    };
}
Sdf Union(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        // The large start value means an empty list paints nothing.
        float d = 1e9f;
        for (const Sdf& s : parts) d = std::min(d, s(p));
        return d;
    };
}
Sdf Subtract(const Sdf& a, const Sdf& b) {
    // Inside the result means inside `a` and outside `b`, hence the negated second distance.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
// Alternates outer and inner radius, starting at the top: 5 points give 10 corners, 36 degrees
// apart.
std::vector<Vec2> StarPoints(int points, float outer, float inner, Vec2 c = {0, 0},
                             float turn = 0) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float t = (90 + turn) * DEG2RAD + PI * float(i) / float(points);
        v.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return v;
}
std::vector<Vec2> HeartPoints(float scale, Vec2 c = {0, 0}) {
    std::vector<Vec2> v;
    for (int i = 0; i < 64; ++i) {
        float t = 2 * PI * float(i) / 64.0f;
        // The sine is negative for half the curve; the power works there because the exponent is a
        // whole number.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The raw curve dips to -17 but rises to only about 12, so adding 2.5 centres it
        // vertically before it is scaled down.
        v.push_back({c.x + x / 17.0f * scale, c.y + (y + 2.5f) / 17.0f * scale});
    }
    return v;
}

// Channels run from 0 to 1 with straight alpha; Paint premultiplies them.
struct Rgba {
    float r, g, b, a;
};
constexpr Rgba WHITE{1, 1, 1, 1};

/// One cell being painted; coordinates run from -1 to 1 with y up.
class Canvas {
public:
    // Keeps a reference to the target, which must outlive the canvas. x0 and y0 are the top left
    // pixel of the painted square.
    Canvas(Pixmap& target, int x0, int y0, int size) : px_(target), x0_(x0), y0_(y0), size_(size) {}

    void Fill(const Sdf& sdf, Rgba c) {
        Paint([&](Vec2 p, float& cover) {
            cover = Coverage(sdf(p));
            return c;
        });
    }
    /// A radial falloff: full at the centre, nothing at `r`.
    void Glow(Vec2 c, float r, Rgba col, float power = 2.0f) {
        Paint([&](Vec2 p, float& cover) {
            // Falls in a straight line from 1 at the centre to 0 at `r`; `power` then bends it, so
            // halfway out a power of 2 leaves 0.25.
            float t = std::clamp(1.0f - Len(Sub(p, c)) / r, 0.0f, 1.0f);
            cover = std::pow(t, power);
            return col;
        });
    }

private:
    // The cell is 2 units wide, so size / 2 converts a distance to pixels. The outline gets half
    // coverage and the edge blends over one pixel: at 56 pixels, a distance of 0.01 is 0.28 pixels
    // and gives 0.22.
    float Coverage(float d) const { return std::clamp(0.5f - d * float(size_) * 0.5f, 0.0f, 1.0f); }

    // Calls `shade` for every pixel of the square; it returns a colour and sets the coverage
    // through its second argument. Later calls paint over earlier ones, so the order inside a
    // recipe is the stacking order.
    template <class F>
    void Paint(F shade) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Samples at pixel centres and turns y round, since rows run downwards: in a 4
                // pixel cell the first pixel is at (-0.75, 0.75).
                Vec2 p{(float(x) + 0.5f) / float(size_) * 2 - 1,
                       1 - (float(y) + 0.5f) / float(size_) * 2};
                float cover = 0;
                Rgba c = shade(p, cover);
                float a = cover * c.a;
                if (a <= 0) continue;
                std::uint8_t* d = px_.At(x0_ + x, y0_ + y);
                // Premultiplied "over".
                const float src[4] = {c.r * a, c.g * a, c.b * a, a};
                for (int k = 0; k < 4; ++k) {
                    // Bytes already there are premultiplied, so they just shrink by 1 - a. White
                    // at alpha 0.5 over an empty pixel stores 128, and a second such layer makes
                    // it 192.
                    float v = src[k] * 255.0f + float(d[k]) * (1 - a);
                    d[k] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
                }
            }
    }

    Pixmap& px_;
    int x0_, y0_, size_;
};

const Rgba GOLD{0.99f, 0.77f, 0.2f, 1}, GOLD_DARK{0.85f, 0.53f, 0.08f, 1};
// A soft highlight on the coloured icons, as of a light from the upper left.
const Rgba SHINE{1, 1, 1, 0.4f};

void Smoke(Canvas& c) {
    c.Glow({-0.3f, -0.15f}, 0.7f, {1, 1, 1, 0.8f}, 1.2f);
    c.Glow({0.3f, -0.1f}, 0.65f, {1, 1, 1, 0.8f}, 1.2f);
    c.Glow({0.0f, 0.25f}, 0.7f, {1, 1, 1, 0.85f}, 1.2f);
    c.Glow({0, 0}, 0.9f, {1, 1, 1, 0.6f}, 1.5f);
}

void Spark(Canvas& c) {
    c.Glow({0, 0}, 0.45f, {1, 1, 1, 0.8f}, 1.5f);
    c.Fill(Polygon(StarPoints(4, 0.95f, 0.16f)), WHITE);
}

void Heart(Canvas& c) {
    c.Fill(Polygon(HeartPoints(0.95f)), {0.94f, 0.22f, 0.35f, 1});
    // Cutting away a copy shifted up and to the right leaves a crescent along the lower left,
    // which serves as shading.
    c.Fill(Subtract(Polygon(HeartPoints(0.95f)), Polygon(HeartPoints(0.95f, {0.08f, 0.1f}))),
           {0.75f, 0.1f, 0.22f, 0.6f});
    c.Fill(Ellipse({-0.42f, 0.38f}, 0.2f, 0.12f), SHINE);
}

void Star(Canvas& c) {
    // The larger dark star goes first; what the smaller one leaves uncovered becomes the border.
    c.Fill(Polygon(StarPoints(5, 0.98f, 0.44f, {0, -0.04f})), GOLD_DARK);
    c.Fill(Polygon(StarPoints(5, 0.8f, 0.34f, {0, -0.04f})), {1, 0.86f, 0.25f, 1});
    c.Fill(Ellipse({-0.15f, 0.25f}, 0.16f, 0.09f), SHINE);
}

void Coin(Canvas& c) {
    c.Fill(Circle({0, 0}, 0.94f), GOLD_DARK);
    // The face sits 0.04 above the centre, so the dark rim is 0.04 thick at the top and 0.12 at
    // the bottom.
    c.Fill(Circle({0, 0.04f}, 0.86f), GOLD);
    c.Fill(Ring({0, 0.02f}, 0.64f, 0.05f), GOLD_DARK);
    c.Fill(Polygon(StarPoints(5, 0.36f, 0.16f, {0, 0.02f})), GOLD_DARK);
    c.Fill(Ellipse({-0.35f, 0.45f}, 0.26f, 0.13f), SHINE);
}

void Bomb(Canvas& c) {
    c.Fill(Capsule({0.3f, 0.5f}, {0.55f, 0.78f}, 0.05f), {0.55f, 0.4f, 0.25f, 1});
    c.Fill(Box({0.28f, 0.38f}, {0.17f, 0.12f}, 0.04f, 40), {0.38f, 0.4f, 0.48f, 1});
    // Painted after the fuse and its collar, so the body hides their lower ends.
    c.Fill(Circle({-0.06f, -0.14f}, 0.72f), {0.17f, 0.19f, 0.27f, 1});
    c.Fill(Ellipse({-0.3f, 0.14f}, 0.2f, 0.14f), {1, 1, 1, 0.3f});
    c.Glow({0.6f, 0.82f}, 0.34f, {1, 0.6f, 0.1f, 1}, 1.4f);
    c.Fill(Polygon(StarPoints(4, 0.2f, 0.05f, {0.6f, 0.82f})), {1, 0.95f, 0.5f, 1});
}

void Tornado(Canvas& c) {
    // Five bands narrowing downwards, swaying a little from side to side.
    const Rgba a{0.62f, 0.74f, 0.9f, 1}, b{0.8f, 0.88f, 0.98f, 1};
    const float ys[5] = {0.62f, 0.3f, 0.0f, -0.3f, -0.6f};
    // Half lengths without the round ends, which add 0.12: the top band reaches 0.92 and stays
    // inside the cell.
    const float ws[5] = {0.8f, 0.62f, 0.45f, 0.3f, 0.15f};
    const float xs[5] = {0.0f, 0.08f, -0.02f, 0.1f, 0.02f};
    for (int i = 0; i < 5; ++i)
        c.Fill(Capsule({xs[i] - ws[i], ys[i]}, {xs[i] + ws[i], ys[i]}, 0.12f), i % 2 ? b : a);
}

void Trophy(Canvas& c) {
    c.Fill(Box({0, -0.78f}, {0.45f, 0.1f}, 0.04f), GOLD_DARK);
    c.Fill(Box({0, -0.5f}, {0.1f, 0.22f}, 0.03f), GOLD_DARK);
    c.Fill(Ring({-0.5f, 0.35f}, 0.22f, 0.07f), GOLD);
    c.Fill(Ring({0.5f, 0.35f}, 0.22f, 0.07f), GOLD);
    // Covers the inner parts of the two rings, leaving them as handles.
    c.Fill(Polygon({{-0.55f, 0.75f}, {0.55f, 0.75f}, {0.4f, -0.05f}, {0, -0.3f}, {-0.4f, -0.05f}}),
           GOLD);
    c.Fill(Ellipse({-0.22f, 0.45f}, 0.1f, 0.2f), SHINE);
}

void Home(Canvas& c) {
    Sdf roof = Polygon(
        {{-0.95f, 0.05f}, {0, 0.88f}, {0.95f, 0.05f}, {0.75f, -0.1f}, {0, 0.58f}, {-0.75f, -0.1f}});
    // The door reaches down to -0.87 and the wall to -0.86, so the opening cuts right through the
    // bottom edge.
    Sdf body =
        Subtract(Box({0, -0.38f}, {0.58f, 0.48f}, 0.06f), Box({0, -0.55f}, {0.17f, 0.32f}, 0.05f));
    c.Fill(Union({roof, body}), WHITE);
}

void Restart(Canvas& c) {
    // Leaves a 70 degree gap, from 350 round to 60; the arrowhead below sits on the end at 60.
    c.Fill(Arc({0, 0}, 0.62f, 0.14f, 60, 350), WHITE);
    c.Fill(Polygon({{0.12f, 0.98f}, {0.55f, 0.52f}, {0.02f, 0.26f}}), WHITE);
}

void Back(Canvas& c) {
    c.Fill(
        Union({Capsule({-0.55f, 0}, {0.1f, 0.62f}, 0.14f),
               Capsule({-0.55f, 0}, {0.1f, -0.62f}, 0.14f), Capsule({-0.5f, 0}, {0.7f, 0}, 0.14f)}),
        WHITE);
}

/// The loudspeaker both sound switches show.
void Speaker(Canvas& c) {
    c.Fill(Polygon({{-0.85f, 0.28f},
                    {-0.45f, 0.28f},
                    {0.05f, 0.72f},
                    {0.05f, -0.72f},
                    {-0.45f, -0.28f},
                    {-0.85f, -0.28f}}),
           WHITE);
}

void SoundOn(Canvas& c) {
    Speaker(c);
    c.Fill(Arc({0.05f, 0}, 0.38f, 0.08f, -50, 50), WHITE);
    c.Fill(Arc({0.05f, 0}, 0.7f, 0.08f, -50, 50), WHITE);
}

void SoundOff(Canvas& c) {
    Speaker(c);
    c.Fill(Union({Capsule({0.32f, 0.3f}, {0.85f, -0.3f}, 0.1f),
                  Capsule({0.32f, -0.3f}, {0.85f, 0.3f}, 0.1f)}),
           WHITE);
}

/// The pair of notes both music switches show.
void Notes(Canvas& c) {
    c.Fill(Union({Ellipse({-0.42f, -0.55f}, 0.28f, 0.22f), Ellipse({0.48f, -0.4f}, 0.28f, 0.22f),
                  Box({-0.2f, 0.12f}, {0.07f, 0.66f}, 0.02f),
                  Box({0.7f, 0.25f}, {0.07f, 0.66f}, 0.02f),
                  Polygon({{-0.27f, 0.78f}, {0.77f, 0.92f}, {0.77f, 0.62f}, {-0.27f, 0.48f}})}),
           WHITE);
}

void MusicOff(Canvas& c) {
    Notes(c);
    c.Fill(Capsule({-0.85f, 0.85f}, {0.85f, -0.85f}, 0.1f), WHITE);
}

void Gear(Canvas& c) {
    // The disc is the first part, so the teeth join it in one union.
    std::vector<Sdf> teeth{Circle({0, 0}, 0.62f)};
    for (int i = 0; i < 8; ++i) {
        float a = 45.0f * float(i);
        Vec2 c0 = Rotate({0.72f, 0}, a);
        // Turning the tooth by the same angle as its centre makes it point outwards. It spans
        // radii 0.52 to 0.92 and so overlaps the disc of 0.62 without a gap.
        teeth.push_back(Box(c0, {0.2f, 0.15f}, 0.05f, a));
    }
    // The hole is cut from the finished union, not from the disc alone.
    c.Fill(Subtract(Union(teeth), Circle({0, 0}, 0.27f)), WHITE);
}

void Cart(Canvas& c) {
    c.Fill(Union({Polygon({{-0.62f, 0.45f}, {0.85f, 0.45f}, {0.65f, -0.25f}, {-0.45f, -0.25f}}),
                  Capsule({-0.92f, 0.72f}, {-0.62f, 0.72f}, 0.08f),
                  Capsule({-0.62f, 0.72f}, {-0.42f, -0.35f}, 0.08f),
                  Circle({-0.35f, -0.62f}, 0.15f), Circle({0.52f, -0.62f}, 0.15f)}),
           WHITE);
}

void Lock(Canvas& c) {
    // The two small boxes bridge the shackle's ends at y = 0.3 and the top of the body at 0.2.
    c.Fill(Union({Box({0, -0.3f}, {0.62f, 0.5f}, 0.1f), Arc({0, 0.3f}, 0.38f, 0.1f, 0, 180),
                  Box({-0.38f, 0.25f}, {0.1f, 0.1f}, 0), Box({0.38f, 0.25f}, {0.1f, 0.1f}, 0)}),
           WHITE);
}

void Leaderboard(Canvas& c) {
    c.Fill(
        Union({Box({-0.56f, -0.35f}, {0.22f, 0.4f}, 0.05f), Box({0, -0.1f}, {0.22f, 0.65f}, 0.05f),
               Box({0.56f, -0.5f}, {0.22f, 0.25f}, 0.05f)}),
        WHITE);
}

void Medal(Canvas& c) {
    // The ribbons cross and are translucent; as one union the overlap is painted once and doesn't
    // turn denser.
    c.Fill(Union({Polygon({{-0.45f, 0.95f}, {-0.12f, 0.95f}, {0.12f, 0.2f}, {-0.2f, 0.2f}}),
                  Polygon({{0.45f, 0.95f}, {0.12f, 0.95f}, {-0.12f, 0.2f}, {0.2f, 0.2f}})}),
           {1, 1, 1, 0.8f});
    c.Fill(Circle({0, -0.3f}, 0.55f), WHITE);
}

void Clock(Canvas& c) {
    c.Fill(Union({Ring({0, 0}, 0.75f, 0.11f), Capsule({0, 0}, {0, 0.48f}, 0.09f),
                  Capsule({0, 0}, {0.36f, -0.2f}, 0.09f)}),
           WHITE);
}

void Cube(Canvas& c) {
    // Top, left and right faces, lit from above.
    c.Fill(Polygon({{0, 0.95f}, {0.82f, 0.5f}, {0, 0.05f}, {-0.82f, 0.5f}}), WHITE);
    // The side faces are grey rather than white, so a tint multiplied in later keeps the three
    // faces apart.
    c.Fill(Polygon({{-0.82f, 0.4f}, {-0.05f, -0.05f}, {-0.05f, -0.95f}, {-0.82f, -0.5f}}),
           {0.82f, 0.82f, 0.82f, 1});
    c.Fill(Polygon({{0.82f, 0.4f}, {0.05f, -0.05f}, {0.05f, -0.95f}, {0.82f, -0.5f}}),
           {0.66f, 0.66f, 0.66f, 1});
}

using Recipe = void (*)(Canvas&);

// A plain function pointer is enough for the recipes, as the lambdas in the table capture nothing.
struct Entry {
    std::string_view name;
    Recipe paint;
};

/// Every sprite once, in atlas order: particles first, then the coloured icons, then the white
/// ones the UI tints.
const std::vector<Entry>& Entries() {
    // Position in this list decides the cell, and the name is the lookup key, so names must stay
    // unique: a repeated one would replace the earlier cell's rectangle.
    static const std::vector<Entry> entries{
        {"disc",
         [](Canvas& c) {
             c.Fill(Circle({0, 0}, 0.94f), WHITE);
         }},
        {"soft",
         [](Canvas& c) {
             c.Glow({0, 0}, 1.0f, WHITE, 1.6f);
         }},
        {"smoke", Smoke},
        {"square",
         [](Canvas& c) {
             c.Fill(Box({0, 0}, {0.9f, 0.9f}, 0.08f), WHITE);
         }},
        {"ring",
         [](Canvas& c) {
             c.Fill(Ring({0, 0}, 0.78f, 0.13f), WHITE);
         }},
        {"spark", Spark},
        {"heart", Heart},
        {"star", Star},
        {"coin", Coin},
        {"bomb", Bomb},
        {"tornado", Tornado},
        {"trophy", Trophy},
        {"home", Home},
        {"restart", Restart},
        {"play",
         [](Canvas& c) {
             c.Fill(Polygon({{-0.45f, 0.72f}, {0.75f, 0}, {-0.45f, -0.72f}}), WHITE);
         }},
        {"pause",
         [](Canvas& c) {
             c.Fill(Union({Box({-0.32f, 0}, {0.16f, 0.7f}, 0.06f),
                           Box({0.32f, 0}, {0.16f, 0.7f}, 0.06f)}),
                    WHITE);
         }},
        {"close",
         [](Canvas& c) {
             c.Fill(Union({Capsule({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f),
                           Capsule({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f)}),
                    WHITE);
         }},
        {"back", Back},
        {"plus",
         [](Canvas& c) {
             c.Fill(Union({Capsule({-0.62f, 0}, {0.62f, 0}, 0.16f),
                           Capsule({0, -0.62f}, {0, 0.62f}, 0.16f)}),
                    WHITE);
         }},
        {"check",
         [](Canvas& c) {
             c.Fill(Union({Capsule({-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                           Capsule({-0.18f, -0.45f}, {0.66f, 0.52f}, 0.15f)}),
                    WHITE);
         }},
        {"sound_on", SoundOn},
        {"sound_off", SoundOff},
        {"music", Notes},
        {"music_off", MusicOff},
        {"gear", Gear},
        {"cart", Cart},
        {"lock", Lock},
        {"leaderboard", Leaderboard},
        {"medal", Medal},
        {"clock", Clock},
        {"cube", Cube},
        {"dot",
         [](Canvas& c) {
             c.Fill(Circle({0, 0}, 0.5f), WHITE);
         }},
    };
    return entries;
}

}  // namespace

const std::vector<std::string>& SpriteAtlas::Names() {
    // Built once from the same table as the atlas, so names and cells can't drift apart.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Entries()) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

// `cellSize` must be more than 8, as the border takes 4 pixels on each side and the canvas gets
// what is left.
SpriteAtlas::SpriteAtlas(int cellSize) {
    const auto& entries = Entries();
    // Doubles until the square grid holds every entry: 32 sprites need 8 per row, as 4 by 4 holds
    // 16. The rows below the fourth stay unused, and the grid doubles again past 64 entries.
    int perRow = 1;
    while (perRow * perRow < static_cast<int>(entries.size())) perRow *= 2;
    pixels_ = Pixmap(perRow * cellSize, perRow * cellSize);
    const float size = float(perRow * cellSize);
    // Cells keep a clear border, so filtering (down to the second mipmap level) never bleeds a
    // neighbour in.
    const int pad = 4;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Fills row by row: index 10 lands in column 2 of row 1. With 64 pixel cells, its canvas
        // starts at (132, 68) and is 56 pixels wide.
        int cx = int(i) % perRow, cy = int(i) / perRow;
        Canvas canvas(pixels_, cx * cellSize + pad, cy * cellSize + pad, cellSize - 2 * pad);
        entries[i].paint(canvas);
        // The rectangle leaves the border out and matches the canvas exactly: in that example, u
        // runs from 132 / 512 to 188 / 512, and v grows downwards with the rows.
        cells_[std::string(entries[i].name)] = {
            float(cx * cellSize + pad) / size, float(cy * cellSize + pad) / size,
            float((cx + 1) * cellSize - pad) / size, float((cy + 1) * cellSize - pad) / size};
    }
}

// An unknown name gives an empty optional, so the caller has to choose what to draw instead.
std::optional<UvRect> SpriteAtlas::Find(const std::string& name) const {
    auto it = cells_.find(name);
    if (it == cells_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform
