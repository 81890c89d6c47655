/*
 * Provides header-only value types for positions, rotations and colours. Rotations are built from
 * an axis and an angle in radians, combined by multiplication and applied with rotate; inverse and
 * rotate count on unit length, which slerp restores at its end.
 */
#pragma once
// Small vector, quaternion and colour types for transforms and render settings.

#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;

// An angle in radians brought into [-pi, pi].
inline float wrapAngle(float radians) {
    // Removes whole turns: 1.5 pi gives floor(1.25) = 1, leaving -0.5 pi.
    return radians - 2 * kPi * std::floor((radians + kPi) / (2 * kPi));
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    bool operator==(const Vec3&) const = default;
    Vec3 scaled(const Vec3& s) const { return {x * s.x, y * s.y, z * s.z}; }
    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        float len = length();
        // Vectors too short to have a usable direction become zero instead of being divided by
        // almost nothing.
        return len > 1e-9f ? *this * (1.0f / len) : Vec3{};
    }
};

inline float distance(const Vec3& a, const Vec3& b) {
    return (a - b).length();
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    bool operator==(const Quat&) const = default;
    // The right-hand factor acts first, which is why a parent's rotation stands to the left of its
    // child's.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    // Two cross products replace the full product q * v * inverse(q). A quarter turn about +Y
    // takes +Z to +X.
    Vec3 rotate(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    static Quat axisAngle(const Vec3& axis, float radians) {
        Vec3 a = axis.normalized() * std::sin(radians / 2);
        return {a.x, a.y, a.z, std::cos(radians / 2)};
    }
    // Euler angles in degrees, applied in the order Z, X, Y (yaw last), as scene authors write
    // them.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        constexpr float toRad = kPi / 180.0f;
        return axisAngle({0, 1, 0}, yDeg * toRad) * axisAngle({1, 0, 0}, xDeg * toRad) *
               axisAngle({0, 0, 1}, zDeg * toRad);
    }
    // Rotation that turns the forward axis (+Z) toward `dir`, keeping +Y up.
    static Quat lookRotation(const Vec3& dir) {
        Vec3 d = dir.normalized();
        float yaw = std::atan2(d.x, d.z);
        // Negated because a positive turn about +X tips +Z toward -Y. The clamp keeps a rounding
        // error in d.y from taking asin out of its domain and producing NaN.
        float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y)));
        return axisAngle({0, 1, 0}, yaw) * axisAngle({1, 0, 0}, pitch);
    }
    static Quat slerp(const Quat& a, Quat b, float t);
};

inline Quat Quat::slerp(const Quat& a, Quat b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosTheta < 0) {
        // A quaternion and its negation are the same rotation; flipping the sign makes the blend
        // take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1 - t, wb = t;
    // For nearly equal rotations sin(theta) approaches zero, so the linear weights stay in place
    // of the division.
    if (cosTheta < 0.9995f) {
        float theta = std::acos(cosTheta);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // Linear weights cut across the arc and shorten the result, so it is scaled back to unit
    // length.
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace engine
