#include "render/scene/frustum.hpp"

#include <algorithm>
#include <cmath>

namespace render {

Frustum::Frustum(const Mat4& vp) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Plane& p = m_planes[static_cast<size_t>(i)];
        p.normal = {vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
                    vp.at(3, 2) + sign * vp.at(row, 2)};
        p.d = vp.at(3, 3) + sign * vp.at(row, 3);
        float len = p.normal.length();
        if (len > 1e-12f) {
            p.normal = p.normal * (1 / len);
            p.d /= len;
        }
    }
}

bool Frustum::intersectsSphere(const engine::Vec3& centre, float radius) const {
    return std::all_of(m_planes.begin(), m_planes.end(),
                       [&](const Plane& p) { return p.normal.dot(centre) + p.d >= -radius; });
}

float Frustum::unitRadius(const Mat4& model) {
    // A corner of the unit cube is half of ±c0 ±c1 ±c2 from its centre, c the model's columns.
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
        sum += engine::Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length();
    }
    return 0.5f * sum;
}

}  // namespace render
