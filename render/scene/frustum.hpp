#pragma once
// The six planes of a view volume, for skipping objects that cannot be seen.

#include <array>

#include "render/scene/mat4.hpp"

namespace render {

class Frustum {
  public:
    // The volume that `viewProjection` maps into clip space.
    explicit Frustum(const Mat4& viewProjection);

    // False only when the sphere lies wholly outside.
    bool intersectsSphere(const engine::Vec3& centre, float radius) const;

    // A bounding sphere of a unit primitive under `model`.
    static float unitRadius(const Mat4& model);

  private:
    struct Plane {
        engine::Vec3 normal;
        float d = 0;
    };
    std::array<Plane, 6> m_planes;
};

}  // namespace render
