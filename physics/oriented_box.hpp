#pragma once
// A box in world space, for trigger overlap tests: exact for boxes at any orientation, and
// independent of the solver's contact thresholds.

#include "engine/core/math.hpp"

namespace engine {
class BoxCollider;
}

namespace physics {

struct OrientedBox {
    engine::Vec3 center;
    engine::Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit, orthogonal
    engine::Vec3 half{0.5f, 0.5f, 0.5f};

    // The collider's box where its object is now.
    static OrientedBox of(const engine::BoxCollider& collider);
    float boundingRadius() const { return half.length(); }
    // True when the boxes share any volume (touching faces count).
    bool overlaps(const OrientedBox& other) const;
};

}  // namespace physics
