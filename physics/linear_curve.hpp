#pragma once
// A table of (x, y) points read by linear interpolation and flat beyond both ends: the
// engine's pull by speed, the turning radius by speed.

#include <utility>
#include <vector>

namespace physics {

class LinearCurve {
  public:
    using Point = std::pair<float, float>;
    LinearCurve() = default;
    // `points` sorted by strictly increasing x.
    explicit LinearCurve(std::vector<Point> points) : m_points(std::move(points)) {}

    float at(float x) const;
    const std::vector<Point>& points() const { return m_points; }

  private:
    std::vector<Point> m_points;
};

}  // namespace physics
