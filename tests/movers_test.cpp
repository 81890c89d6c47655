// Movers: waypoint followers walk their points at their speed; navigation agents walk over
// the ground to their destination and stop short by their stopping distance.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/parts/nav_agent.hpp"
#include "engine/parts/terrain_collider.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "support/test_runtime.hpp"

using engine::Vec3;
using testing_support::TestRuntime;

namespace {

// A scene made in code around one walker, so each case states its own path.
struct Walk {
    TestRuntime test{testing_support::fixtureContent()};
    std::shared_ptr<engine::Object> walker = std::make_shared<engine::Object>("Walker");

    template <class Part>
    Part& add() {
        return walker->add<Part>();
    }
    void start(std::vector<std::shared_ptr<engine::Object>> extra = {}) {
        auto scene = std::make_unique<runtime::Scene>();
        scene->name = "Walk";
        scene->addRoot(walker);
        for (auto& obj : extra) {
            scene->addRoot(obj);
        }
        test.rt().start(std::move(scene));
    }
    double now() { return test.rt().engine().clock.seconds(); }
};

float pathLength(Vec3 from, const std::vector<Vec3>& points) {
    float length = 0;
    for (const Vec3& p : points) {
        length += engine::distance(from, p);
        from = p;
    }
    return length;
}

}  // namespace

TEST(WaypointFollower, ReachesItsLastPointAfterLengthOverSpeedWithinAFrame) {
    struct Case {
        Vec3 start;
        std::vector<Vec3> points;
        float speed;
    };
    std::vector<Case> cases = {
        {{0, 0, 0}, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 4},
        {{-3, 0, -4}, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2.5f},  // walks to the first point
        {{0, 0, 0}, {{7, 0, 0}, {7, 1.5f, 5.5f}, {0.3f, 1.5f, 5.5f}}, 3.7f},
    };
    for (const Case& c : cases) {
        Walk w;
        w.walker->localPosition = c.start;
        auto& f = w.add<engine::WaypointFollower>();
        f.points = c.points;
        f.speed = c.speed;
        w.start();
        double due = pathLength(c.start, c.points) / c.speed;
        SCOPED_TRACE("due at " + std::to_string(due) + " s");
        double arrived = 0;  // game time of the frame that got there
        while (!f.finished && w.now() < due + 1) {
            arrived = w.now();
            w.test.rt().step();
        }
        ASSERT_TRUE(f.finished);
        EXPECT_GE(arrived, due - 1e-4);
        EXPECT_LT(arrived, due + 1.0 / 60);
        EXPECT_EQ(w.walker->position(), c.points.back());
        // It faces along its last leg.
        Vec3 leg = (c.points.back() - c.points[c.points.size() - 2]).normalized();
        EXPECT_GT(w.walker->forward().dot(leg), 0.999f);
        w.test.runUntil(arrived + 1);
        EXPECT_EQ(w.walker->position(), c.points.back());
    }
}

TEST(WaypointFollower, LoopsAndWaitsWhileDisabled) {
    Walk w;
    auto& f = w.add<engine::WaypointFollower>();
    f.points = {{0, 0, 0}, {0, 0, 10}};
    f.speed = 5;
    f.loop = true;
    f.setEnabledSilently(false);
    w.start();
    w.test.runUntil(1);
    EXPECT_EQ(w.walker->position(), (Vec3{0, 0, 0}));
    f.setEnabled(true);
    double from = w.now();
    w.test.runUntil(from + 3);  // 15 m: there and half way back
    EXPECT_NEAR(w.walker->position().z, 5, 5.0 / 60 + 1e-3);
    EXPECT_LT(w.walker->forward().z, -0.999f);
    EXPECT_FALSE(f.finished);
}

TEST(NavAgent, WalksOverTheGroundAndStopsShortByItsStoppingDistance) {
    Walk w;
    // Ground rising 0.2 m per metre along x, 2 m high at x = 0.
    auto hill = std::make_shared<engine::Object>("Hill");
    auto& terrain = hill->add<engine::TerrainCollider>();
    terrain.columns = 3;
    terrain.rows = 3;
    terrain.cellSize = 20;
    terrain.heights = {-2, 2, 6, -2, 2, 6, -2, 2, 6};
    auto& agent = w.add<engine::NavAgent>();
    agent.speed = 2;
    agent.stoppingDistance = 1.5f;
    w.walker->localPosition = {-10, 0, 0};
    w.start({hill});
    agent.setDestination({10, 0, 0});
    w.test.runUntil(4);
    EXPECT_NEAR(w.walker->position().x, -2, 2.0 / 60 + 1e-3);  // 8 m in 4 s
    EXPECT_NEAR(w.walker->position().y, 2 - 0.4f, 0.02);
    w.test.runUntil(20);
    EXPECT_NEAR(agent.remainingDistance(), 1.5f, 1e-3);
    EXPECT_NEAR(w.walker->position().y, 2 + 0.2f * 8.5f, 0.02);
    EXPECT_GT(w.walker->forward().x, 0.999f);
}
