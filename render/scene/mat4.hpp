#pragma once
// A column-major 4×4 matrix for the renderer: object transforms, cameras and light views.
// The world is authored with +X right, +Y up and +Z forward; views flip Z to GL's -Z.

#include <array>
#include <cmath>

#include "engine/core/math.hpp"

namespace render {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += at(row, k) * o.at(k, c);
                }
                r.at(row, c) = sum;
            }
        }
        return r;
    }

    engine::Vec3 transformPoint(const engine::Vec3& p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    // Sign of the upper 3×3 determinant: negative for mirrored transforms.
    float determinant3() const {
        return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
               at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
               at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    }

    // The inverse; all zeros for a singular matrix.
    Mat4 inverse() const;

    static Mat4 trs(const engine::Vec3& t, const engine::Quat& q, const engine::Vec3& s) {
        Mat4 r;
        engine::Vec3 cols[3] = {q.rotate({1, 0, 0}) * s.x, q.rotate({0, 1, 0}) * s.y,
                                q.rotate({0, 0, 1}) * s.z};
        for (int c = 0; c < 3; ++c) {
            r.at(0, c) = cols[c].x;
            r.at(1, c) = cols[c].y;
            r.at(2, c) = cols[c].z;
        }
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // World to view for an eye at `eye` with orientation `q` (looking along q·+Z).
    static Mat4 view(const engine::Vec3& eye, const engine::Quat& q) {
        engine::Vec3 right = q.rotate({1, 0, 0});
        engine::Vec3 up = q.rotate({0, 1, 0});
        engine::Vec3 fwd = q.rotate({0, 0, 1});
        Mat4 r;
        const engine::Vec3 rows[3] = {right, up, -fwd};
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) = rows[row].x;
            r.at(row, 1) = rows[row].y;
            r.at(row, 2) = rows[row].z;
            r.at(row, 3) = -rows[row].dot(eye);
        }
        return r;
    }

    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
        Mat4 r;
        r.m = {};
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        r.at(3, 2) = -1;
        return r;
    }

    static Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 1 / halfWidth;
        r.at(1, 1) = 1 / halfHeight;
        r.at(2, 2) = -2 / (farZ - nearZ);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
};

}  // namespace render
