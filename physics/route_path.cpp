/*
 * Stores a route as points with their running ground distance, then converts both ways: a distance
 * finds its segment by binary search, and a position is projected onto the segments to get a
 * distance. Segment look-ups need two points, so callers handle shorter routes first.
 */
#include "physics/route_path.hpp"

#include <algorithm>
#include <cmath>

namespace physics {

using engine::Vec3;

namespace {

float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

RoutePath::RoutePath(const std::vector<Vec3>& points) {
    for (const Vec3& p : points) {
        if (m_points.empty()) {
            m_points.push_back(p);
            m_along.push_back(0);
            continue;
        }
        float step = flatDistance(p, m_points.back());
        // Measured from the last point kept, so small steps add up: of points at 0, 0.004, 0.008
        // and 0.012 m, the first and last stay. Points differing only in height are merged.
        if (step >= 0.01f) {
            m_along.push_back(m_along.back() + step);
            m_points.push_back(p);
        }
    }
}

// For distances 0, 10, 25, s = 10 gives segment 1, and s = 25 is held at 1 too, the last segment.
// With fewer than two points the subtraction would wrap around.
size_t RoutePath::segmentAt(float s) const {
    auto it = std::upper_bound(m_along.begin(), m_along.end(), s);
    size_t i = it == m_along.begin() ? 0 : static_cast<size_t>(it - m_along.begin()) - 1;
    return std::min(i, m_points.size() - 2);
}

Vec3 RoutePath::pointAt(float s) const {
    if (m_points.size() < 2) {
        return m_points.empty() ? Vec3{} : m_points.front();
    }
    s = std::clamp(s, 0.0f, length());
    size_t i = segmentAt(s);
    float span = m_along[i + 1] - m_along[i];
    float t = (s - m_along[i]) / span;
    return m_points[i] + (m_points[i + 1] - m_points[i]) * t;
}

float RoutePath::headingAt(float s) const {
    if (m_points.size() < 2) {
        return 0;
    }
    size_t i = segmentAt(std::clamp(s, 0.0f, length()));
    Vec3 d = m_points[i + 1] - m_points[i];
    return std::atan2(d.x, d.z);
}

RoutePath::Projection RoutePath::project(const Vec3& position) const {
    return project(position, 0, length());
}

RoutePath::Projection RoutePath::project(const Vec3& position, float from, float to) const {
    Projection best{0, INFINITY};
    if (m_points.size() < 2) {
        best.distance = m_points.empty() ? 0 : flatDistance(position, m_points.front());
        return best;
    }
    // Whole segments are searched. If `from` lies in a later segment than `to`, none is, and the
    // distance stays infinite.
    size_t first = segmentAt(std::max(from, 0.0f));
    size_t last = segmentAt(std::min(to, length()));
    for (size_t i = first; i <= last; ++i) {
        const Vec3& a = m_points[i];
        const Vec3& b = m_points[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float span2 = dx * dx + dz * dz;
        float t = ((position.x - a.x) * dx + (position.z - a.z) * dz) / span2;
        t = std::clamp(t, 0.0f, 1.0f);
        float d = std::hypot(a.x + dx * t - position.x, a.z + dz * t - position.z);
        // On a tie the earlier segment wins.
        if (d < best.distance) {
            best = {m_along[i] + (m_along[i + 1] - m_along[i]) * t, d};
        }
    }
    return best;
}

float RoutePath::curvatureAt(float s, float window) const {
    if (m_points.size() < 3 || window <= 0) {
        return 0;
    }
    float a = std::max(0.0f, s - window);
    float b = std::min(length(), s + window);
    if (b - a < 1e-3f) {
        return 0;
    }
    // Near an end the window is cut, so the change is divided by the width really covered: s = 4
    // with window 10 uses 0 to 14. A change of 0.2 over a full 20 m gives 0.01, a radius of 100 m.
    return std::fabs(engine::wrapAngle(headingAt(b) - headingAt(a))) / (b - a);
}

}  // namespace physics
