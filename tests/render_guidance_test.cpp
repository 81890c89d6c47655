// The numbers behind the HUD and --frame-stats: route guidance toward the drop zone, the
// view-volume test that culls objects, and frame-time percentiles.

#include <gtest/gtest.h>

#include <cmath>

#include "render/platform/frame_stats.hpp"
#include "render/scene/frustum.hpp"
#include "render/ui/route_guide.hpp"

namespace {

constexpr float kPi = 3.14159265f;

// The arrow aims at a point 25 m further along the route than the spot nearest the truck, and the
// distance left is measured along the road. At 90 m north that point is 10 m up to the bend and 15
// m east of it, hence atan2(15, 10), positive for a right turn. Past the end the aim stays on the
// last point, now behind the truck.
TEST(RouteGuide, PointsAlongTheRoadAndMeasuresWhatIsLeft) {
    // North 100 m, then east 100 m.
    const std::vector<engine::Vec3> route = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    struct Case {
        const char* where;
        engine::Vec3 position, forward;
        float metresLeft, bearing;
    };
    const Case cases[] = {
        {"at the start, facing along", {0, 0, 0}, {0, 0, 1}, 200, 0},
        {"off to the side, facing along", {4, 0, 50}, {0, 0, 1}, 150, -std::atan2(4.0f, 25.0f)},
        {"before the bend: the arrow turns right",
         {0, 0, 90},
         {0, 0, 1},
         110,
         std::atan2(15.0f, 10.0f)},
        {"facing back", {0, 0, 50}, {0, 0, -1}, 150, kPi},
        {"past the end", {130, 0, 100}, {1, 0, 0}, 0, kPi},
    };
    for (const Case& c : cases) {
        render::RouteGuidance g = render::RouteGuide::guide(route, c.position, c.forward);
        ASSERT_TRUE(g.valid) << c.where;
        EXPECT_NEAR(g.metresLeft, c.metresLeft, 0.01f) << c.where;
        // The difference is wrapped to half a turn either way, so a bearing of -pi counts as equal
        // to pi when the truck faces backwards.
        EXPECT_NEAR(std::fabs(std::remainder(g.bearing - c.bearing, 2 * kPi)), 0, 0.01f) << c.where;
    }
    // A route without points gives an invalid result, which callers must check before they use the
    // numbers.
    EXPECT_FALSE(render::RouteGuide::guide({}, {0, 0, 0}, {0, 0, 1}).valid);
}

TEST(Frustum, KeepsWhatTheCameraCanSee) {
    using render::Mat4;
    Mat4 vp = Mat4::perspective(60, 16.0f / 9, 0.3f, 200) * Mat4::view({0, 2, 0}, engine::Quat{});
    render::Frustum f(vp);
    EXPECT_TRUE(f.intersectsSphere({0, 2, 50}, 1)) << "ahead";
    EXPECT_FALSE(f.intersectsSphere({0, 2, -50}, 1)) << "behind";
    EXPECT_FALSE(f.intersectsSphere({0, 2, 260}, 10)) << "beyond the far clip";
    EXPECT_TRUE(f.intersectsSphere({0, 2, 205}, 10)) << "reaching back inside the far clip";
    EXPECT_FALSE(f.intersectsSphere({80, 2, 20}, 2)) << "far off to the side";
    // The 9 km ground slab under the camera, whose centre is far behind it.
    Mat4 ground = Mat4::trs({0, -0.5f, -3000}, engine::Quat{}, {9000, 1, 9000});
    // The slab reaches 4500 m from its centre, so it runs from 7500 m behind the camera to 1500 m
    // ahead. A test of the centre alone, or with too small a radius, would cull the ground the
    // truck stands on.
    EXPECT_TRUE(
        f.intersectsSphere(ground.transformPoint({0, 0, 0}), render::Frustum::unitRadius(ground)));
}

TEST(FrameStats, PercentilesByNearestRank) {
    render::FrameStats stats;
    EXPECT_EQ(stats.percentile(50), 0) << "no frames";
    // The times go in from longest to shortest, so the percentiles are right only if they are
    // ranked by value and not by arrival. With 1 to 100 ms the 90th percentile is the 90th
    // smallest, 90 ms.
    for (int ms = 100; ms >= 1; --ms) {
        stats.add(ms);
    }
    EXPECT_EQ(stats.percentile(50), 50);
    EXPECT_EQ(stats.percentile(90), 90);
    EXPECT_EQ(stats.percentile(99), 99);
    EXPECT_EQ(stats.percentile(100), 100);
    EXPECT_NE(stats.summary().find("median 50.00 ms, 90th 90.00 ms, 99th 99.00 ms"),
              std::string::npos)
        << stats.summary();
}

}  // namespace
