/*
 * Projects the truck onto the route, then walks on from there to add up the distance left and to
 * find the point the arrow aims at. Distances and angles use x and z only, so slopes do not count.
 * Nothing is kept between calls: the nearest segment is searched afresh each time.
 */
#include "render/ui/route_guide.hpp"

#include <cmath>

namespace render {

namespace {
float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

RouteGuidance RouteGuide::guide(const std::vector<engine::Vec3>& points,
                                const engine::Vec3& position, const engine::Vec3& forward,
                                float lookAhead) {
    RouteGuidance out;
    if (points.empty()) {
        return out;
    }
    // The nearest point on the route, measured on the ground plane.
    size_t bestSegment = 0;
    float bestT = 0, bestDistance = flatDistance(points[0], position);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vec3 a = points[i], b = points[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float len2 = dx * dx + dz * dz;
        // The projection onto the segment as a fraction of its length; repeated points have no
        // length and use their start.
        float t = len2 > 1e-9f ? ((position.x - a.x) * dx + (position.z - a.z) * dz) / len2 : 0;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        engine::Vec3 p = a + (b - a) * t;
        float d = flatDistance(p, position);
        if (d < bestDistance) {
            bestDistance = d;
            bestSegment = i;
            bestT = t;
        }
    }
    // Walk on from there: the distance left, and the point `lookAhead` metres further.
    engine::Vec3 at =
        points.size() > 1
            ? points[bestSegment] + (points[bestSegment + 1] - points[bestSegment]) * bestT
            : points[0];
    // Stays the route's end when less than `lookAhead` is left.
    engine::Vec3 target = points.back();
    bool targetFound = false;
    float walked = 0;
    engine::Vec3 from = at;
    for (size_t i = bestSegment + 1; i < points.size(); ++i) {
        float step = flatDistance(from, points[i]);
        if (!targetFound && walked + step >= lookAhead) {
            // With points at 0, 10 and 50 on a straight road, the truck at 5 and `lookAhead` 25,
            // the second step starts with 5 walked: k = 20 / 40, so the target is at 30 and 45
            // metres are left.
            float k = step > 1e-6f ? (lookAhead - walked) / step : 0;
            target = from + (points[i] - from) * k;
            targetFound = true;
        }
        walked += step;
        from = points[i];
    }
    out.valid = true;
    out.metresLeft = walked;
    float tx = target.x - position.x, tz = target.z - position.z;
    float fx = forward.x, fz = forward.z;
    // No direction can be told here, so the bearing stays 0 while the result remains valid.
    if (std::hypot(tx, tz) < 1e-3f || std::hypot(fx, fz) < 1e-6f) {
        return out;
    }
    // Facing +Z, +X is to the right: that turn counts positive.
    out.bearing = std::atan2(fz * tx - fx * tz, fx * tx + fz * tz);
    return out;
}

}  // namespace render
