#pragma once
// What behaviours may ask of the solid scenery (ground, roads, walls, buildings; not triggers,
// nor bodies that move): where a ball swept along a segment first touches it, and the height of
// the first solid surface below a point. The physics back end answers; this base class is the
// null service, for which nothing is solid.

#include <optional>

#include "engine/core/math.hpp"

namespace engine {

struct SweepHit {
    float fraction = 1;  // of the way from the start to the end, where the ball's centre stops
    Vec3 point;          // where the ball touches the scenery
    Vec3 normal;         // of the touched surface, pointing back toward the ball
};

class WorldQuery {
  public:
    virtual ~WorldQuery() = default;

    // The first scenery that a ball of `radius` moving from `from` to `to` touches; nothing
    // when the way is clear.
    virtual std::optional<SweepHit> sweepBall(const Vec3& from, const Vec3& to, float radius) const;
    // The height of the first scenery surface below `from`, looking down at most `depth`
    // metres.
    virtual std::optional<float> groundBelow(const Vec3& from, float depth) const;
};

}  // namespace engine
