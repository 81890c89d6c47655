// SceneryQuery, the solid scenery's answers to behaviours: a ball swept along a segment stops at
// walls, the ground and terrain, passes through triggers, bodies and disabled colliders, and the
// null service (no physics) finds nothing.

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/terrain_collider.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::Object;
using engine::Vec3;

std::shared_ptr<Object> box(const std::string& name, Vec3 at, Vec3 size) {
    auto obj = std::make_shared<Object>(name);
    obj->localPosition = at;
    obj->add<engine::BoxCollider>().size = size;
    return obj;
}

TEST(SceneryQuery, ABallStopsAtSolidSceneryOnlyAndTheGroundIsFoundBelow) {
    testing_support::TestRuntime test(testing_support::fixtureContent());
    auto scene = std::make_unique<runtime::Scene>();
    scene->name = "Scenery";
    scene->addRoot(box("Ground", {0, -0.5f, 0}, {100, 1, 100}));  // top at y = 0
    scene->addRoot(box("Wall", {0, 5, 10}, {20, 10, 2}));         // faces -z at z = 9
    auto zone = box("Zone", {0, 2, -10}, {20, 4, 2});
    zone->get<engine::BoxCollider>()->isTrigger = true;
    scene->addRoot(zone);
    auto off = box("Off", {10, 2, -10}, {4, 4, 2});
    off->get<engine::BoxCollider>()->setEnabledSilently(false);
    scene->addRoot(off);
    auto crate = box("Crate", {-10, 2, -10}, {4, 4, 2});
    crate->add<engine::RigidBody>().isKinematic = true;
    scene->addRoot(crate);
    auto hill = std::make_shared<Object>("Hill");
    hill->localPosition = {0, 0, 100};
    auto& terrain = hill->add<engine::TerrainCollider>();
    terrain.columns = terrain.rows = 2;
    terrain.cellSize = 40;
    terrain.heights = {0, 0, 20, 20};  // rising 0.5 m a metre toward +z, 10 m high at its middle
    scene->addRoot(hill);
    test.rt().start(std::move(scene));
    test.runUntil(0.1);  // the scenery joins the world with the first physics step

    const engine::WorldQuery& world = engine::worldQuery();
    struct Case {
        const char* what;
        Vec3 from, to;
        float radius;
        std::optional<float> fraction;  // where the ball stops, none for a clear way
    };
    std::vector<Case> cases = {
        {"a wall ahead", {0, 2, 0}, {0, 2, 20}, 0.5f, (9 - 0.5f) / 20},
        {"the ground below", {0, 5, 0}, {0, -5, 0}, 1, 0.4f},
        {"terrain rising ahead", {0, 12, 100}, {0, 12, 110}, 0.1f, (4 - 2 * 0.1f * 1.118f) / 10},
        {"a trigger", {0, 2, -5}, {0, 2, -15}, 0.5f, std::nullopt},
        {"a disabled collider", {10, 2, -5}, {10, 2, -15}, 0.5f, std::nullopt},
        {"a body", {-10, 2, -5}, {-10, 2, -15}, 0.5f, std::nullopt},
        {"open air", {0, 2, 0}, {0, 8, -5}, 0.5f, std::nullopt},
        {"no way at all", {0, 2, 0}, {0, 2, 0}, 0.5f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = world.sweepBall(c.from, c.to, c.radius);
        EXPECT_EQ(hit.has_value(), c.fraction.has_value());
        if (hit) {
            EXPECT_NEAR(hit->fraction, *c.fraction, 0.01f);
        }
    }
    auto wall = world.sweepBall({0, 2, 0}, {0, 2, 20}, 0.5f);
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->point.z, 9, 0.01f);
    EXPECT_NEAR(wall->normal.z, -1, 0.01f);

    EXPECT_NEAR(world.groundBelow({3, 5, 3}, 10).value_or(-1), 0, 1e-4f);
    EXPECT_FALSE(world.groundBelow({3, 5, 3}, 4)) << "beyond the depth looked at";
    EXPECT_NEAR(world.groundBelow({0, 30, 110}, 40).value_or(-1), 15, 0.01f) << "on the hill";
}

TEST(SceneryQuery, WithoutPhysicsNothingIsSolid) {
    engine::Engine bare;
    EXPECT_FALSE(engine::worldQuery().sweepBall({0, 1, 0}, {0, -1, 0}, 0.5f));
    EXPECT_FALSE(engine::worldQuery().groundBelow({0, 1, 0}, 10));
}

}  // namespace
