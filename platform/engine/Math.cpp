// Matrix and rotation helpers that are too long to sit in the header.
#include "platform/engine/Math.h"

#include <array>
#include <cstddef>
#include <limits>
#include <utility>

namespace platform {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

/// (-1)^n / (2n + offset)! for n = 0 .. count-1: the Taylor coefficients of sine (offset 1) and
/// cosine (offset 0), worked out by the compiler.
template <int count>
constexpr std::array<double, count> TaylorCoefficients(int offset) {
    std::array<double, count> out{};
    double factorial = 1;
    int k = 1;
    for (int n = 0; n < count; ++n) {
        for (; k <= 2 * n + offset; ++k) factorial *= k;
        out[std::size_t(n)] = (n % 2 ? -1.0 : 1.0) / factorial;
    }
    return out;
}
// On [0, pi/4] the first term left out, y^23/23! or y^24/24!, is below 2^-60 of the value.
constexpr auto SINE = TaylorCoefficients<11>(1);
constexpr auto COSINE = TaylorCoefficients<12>(0);

double Series(const double* coefficients, std::size_t count, double y2) {
    double sum = 0;
    for (std::size_t i = count; i-- > 0;) sum = sum * y2 + coefficients[i];
    return sum;
}
}  // namespace

float PortableTan(float radians) {
    constexpr double PI_D = 3.14159265358979323846;
    const double x = radians;
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return radians;  // keeps the sign of zero
    // tan has period pi and is odd; on (pi/4, pi/2] it is 1/tan(pi/2 - y). The errors of the
    // reduction and of the series are a few ulps of a double, far below half an ulp of a float.
    double y = x - std::nearbyint(x / PI_D) * PI_D;
    const bool negative = y < 0;
    if (negative) y = -y;
    const bool flip = y > PI_D / 4;
    if (flip) y = PI_D / 2 - y;
    const double y2 = y * y;
    const double sine = y * Series(SINE.data(), SINE.size(), y2);
    const double cosine = Series(COSINE.data(), COSINE.size(), y2);
    const double tangent = flip ? cosine / sine : sine / cosine;
    return static_cast<float>(negative ? -tangent : tangent);
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Y * X * Z: read the rotated basis.
    Quat q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Beyond about 89.2 degrees of X, the Y and Z turns share nearly one axis and can't be told
    // apart, so the other branch gives the whole turn to Y and leaves Z at 0.
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {Wrap360(ex * RAD2DEG), Wrap360(ey * RAD2DEG), Wrap360(ez * RAD2DEG)};
}

// Stores the scaled, rotated axes as columns, so a point is scaled first, then rotated, then
// moved.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{s.x, 0, 0};
    Vec3 cy = r * Vec3{0, s.y, 0};
    Vec3 cz = r * Vec3{0, 0, s.z};
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    // Left-handed view space (x right, y up, z forward, as the world) into GL clip space:
    // w is the view depth, and depth runs from -1 at the near plane to 1 at the far plane.
    Mat4 out;
    for (float& v : out.m) v = 0;
    float f = 1.0f / PortableTan(fovYDeg * DEG2RAD * 0.5f);
    out.At(0, 0) = f / aspect;
    out.At(1, 1) = f;
    out.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    out.At(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    out.At(3, 2) = 1.0f;
    return out;
}

// Undoes the camera's placement. The conjugate is the inverse only for a unit quaternion, so r
// must be normalized. An unrotated eye at z = -10 puts the world origin at view depth 10.
Mat4 Mat4::View(Vec3 eye, Quat r) {
    Quat inv = r.Conjugate();
    Mat4 rot = TRS({}, inv, Vec3::One());
    Vec3 t = inv * -eye;
    rot.At(0, 3) = t.x;
    rot.At(1, 3) = t.y;
    rot.At(2, 3) = t.z;
    return rot;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(r, k) * o.At(k, c);
            out.At(r, c) = s;
        }
    return out;
}

// The result is not divided by w; after a perspective matrix the caller must do that with wOut,
// which may be null.
Vec3 Mat4::TransformPoint(Vec3 p, float* wOut) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    if (wOut) *wOut = w;
    return {x, y, z};
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan on an augmented copy; camera matrices are always invertible.
    double a[4][8];
    // The right half starts as identity; the row steps that turn the left half into identity turn
    // it into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? At(r, c) : (c - 4 == r ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        // Taking the largest entry as pivot limits rounding error and gets past a zero on the
        // diagonal.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        double d = a[c][c];
        // No usable pivot is left, so the matrix is singular and the caller gets identity.
        if (d == 0) return Identity();
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                double f = a[r][c];
                for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
            }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = static_cast<float>(a[r][c + 4]);
    return out;
}

}  // namespace platform
