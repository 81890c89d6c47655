/*
 * Finds the two points around x and blends their y values, holding the end values outside the
 * table and giving 0 for an empty one.
 */
#include "physics/linear_curve.hpp"

#include <algorithm>

namespace physics {

float LinearCurve::at(float x) const {
    if (m_points.empty()) {
        return 0;
    }
    if (x <= m_points.front().first) {
        return m_points.front().second;
    }
    if (x >= m_points.back().first) {
        return m_points.back().second;
    }
    auto hi = std::upper_bound(m_points.begin(), m_points.end(), x,
                               [](float v, const Point& p) { return v < p.first; });
    auto lo = hi - 1;
    // For (0, 10) and (20, 30), x = 5 gives t = 0.25 and y = 15.
    float t = (x - lo->first) / (hi->first - lo->first);
    return lo->second + (hi->second - lo->second) * t;
}

}  // namespace physics
