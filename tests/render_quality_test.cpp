// How far things are drawn in what detail at each quality level: a fence post on the horizon
// is dropped, a tree across the fields is drawn coarse, the truck close by in full.

#include <gtest/gtest.h>

#include "render/scene/scene_renderer.hpp"

namespace {

using Detail = render::RenderQuality::Detail;

TEST(RenderQuality, DetailFallsWithDistanceAndRisesWithQuality) {
    struct Case {
        const char* what;
        float radius, distance;
        Detail low, high;  // at quality 0 and 1
    };
    const Case cases[] = {
        {"the truck beside the camera", 4.0f, 12, Detail::Full, Detail::Full},
        {"a bush at the verge", 0.6f, 20, Detail::Full, Detail::Full},
        {"a bush down the road", 0.6f, 28, Detail::Coarse, Detail::Full},
        {"a tree across the fields", 3.0f, 200, Detail::Coarse, Detail::Coarse},
        {"a fence post far off", 0.6f, 300, Detail::Hidden, Detail::Coarse},
        {"a fence post on the horizon", 0.6f, 500, Detail::Hidden, Detail::Hidden},
    };
    const auto low = render::RenderQuality::forLevel(0);
    const auto high = render::RenderQuality::forLevel(1);
    for (const Case& c : cases) {
        EXPECT_EQ(low.detailFor(c.radius, c.distance), c.low) << c.what << " at quality 0";
        EXPECT_EQ(high.detailFor(c.radius, c.distance), c.high) << c.what << " at quality 1";
    }
    EXPECT_LT(low.coarseSegments, low.roundSegments);
    EXPECT_LT(high.coarseSegments, high.roundSegments);
}

}  // namespace
