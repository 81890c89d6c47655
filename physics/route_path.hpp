#pragma once
// A route as a polyline measured along the ground: positions by distance from the start,
// the nearest point to a position, and how sharply it bends. Heights are carried along but
// distances and bends are taken in the horizontal plane, as a vehicle on hills sees them.

#include <vector>

#include "engine/core/math.hpp"

namespace physics {

class RoutePath {
  public:
    RoutePath() = default;
    // Points closer than a centimetre to the previous one are dropped.
    explicit RoutePath(const std::vector<engine::Vec3>& points);

    bool usable() const { return m_points.size() >= 2; }
    float length() const { return m_along.empty() ? 0 : m_along.back(); }
    const std::vector<engine::Vec3>& points() const { return m_points; }

    // The point `s` metres along the route, clamped to its ends.
    engine::Vec3 pointAt(float s) const;
    // Horizontal heading (radians, 0 along +z, growing toward +x) of the segment at `s`.
    float headingAt(float s) const;

    struct Projection {
        float along = 0;     // metres from the start of the nearest point
        float distance = 0;  // horizontal distance to it
    };
    // The nearest point of the whole route, or of the part between `from` and `to`.
    Projection project(const engine::Vec3& position) const;
    Projection project(const engine::Vec3& position, float from, float to) const;

    // The bend (1 / radius) around `s`: the heading change over ±`window` metres.
    float curvatureAt(float s, float window) const;

  private:
    size_t segmentAt(float s) const;

    std::vector<engine::Vec3> m_points;
    std::vector<float> m_along;  // distance of each point from the start
};

}  // namespace physics
