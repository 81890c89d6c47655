// Rays as wheels and walkers cast them: exact on boxes of any size and turn, on their own and
// in compounds, Bullet's own test for other shapes, and only at what the filter accepts.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/ray_cast.hpp"

namespace {

class Shapes {
  public:
    Shapes() : m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_config) {}
    ~Shapes() {
        for (auto& obj : m_objects) {
            m_world.removeCollisionObject(obj.get());
        }
    }

    template <class Shape>
    Shape* shape(std::unique_ptr<Shape> s) {
        m_shapes.push_back(std::move(s));
        return static_cast<Shape*>(m_shapes.back().get());
    }
    const btCollisionObject& add(btCollisionShape* s, const btTransform& at) {
        m_objects.push_back(std::make_unique<btCollisionObject>());
        m_objects.back()->setCollisionShape(s);
        m_objects.back()->setWorldTransform(at);
        m_world.addCollisionObject(m_objects.back().get());
        return *m_objects.back();
    }
    const btCollisionObject& add(btCollisionShape* s, const btVector3& at) {
        return add(s, btTransform(btQuaternion::getIdentity(), at));
    }

    std::optional<physics::RayHit> cast(const btVector3& from, const btVector3& to,
                                        const physics::RayFilter& accept = everything) {
        return physics::castRay(m_world, from, to, accept);
    }
    std::optional<physics::RayHit> down(float x, float z, float fromY, float toY,
                                        const physics::RayFilter& accept = everything) {
        return cast({x, fromY, z}, {x, toY, z}, accept);
    }

  private:
    static bool everything(const btCollisionObject&) { return true; }

    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

}  // namespace

// The game's ground: a box 9 km wide and 1 m deep, its top at y = -0.1. Bullet's own ray test
// misses it away from its middle, so a wheel off the road found nothing to stand on.
TEST(PhysicsRayCast, MeetsTheTopOfTheHugeGroundBoxEverywhere) {
    Shapes world;
    const auto& ground =
        world.add(world.shape(std::make_unique<btBoxShape>(btVector3(4500, 0.5f, 4500))),
                  btVector3(0, -0.6f, 0));
    for (auto [x, z] :
         {std::pair{0.0f, 0.0f}, {850, -900}, {1650, -700}, {-2150, 2150}, {4499, -4499}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
        auto hit = world.down(x, z, 0.85f, -0.2f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, &ground);
        EXPECT_NEAR(hit->point.y(), -0.1, 1e-4);
        EXPECT_NEAR(hit->fraction, 0.95f / 1.05f, 1e-4);
        EXPECT_NEAR(hit->normal.y(), 1, 1e-6);
    }
    EXPECT_FALSE(world.down(4501, 0, 0.85f, -0.2f));  // beyond its edge
    EXPECT_FALSE(world.down(0, 0, 0.85f, 0));         // stops short of it
    EXPECT_FALSE(world.down(0, 0, -0.3f, -2));        // starts inside: no surface to meet
}

TEST(PhysicsRayCast, TakesTheNearestOfTurnedBoxesCompoundsAndOtherShapes) {
    Shapes world;
    world.add(world.shape(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), -1)),
              btVector3(0, 0, 0));
    // A slab turned 30° about z, its middle at the origin: its top face over x lies at
    // x·tan 30° + 0.2 / cos 30°.
    const auto& slab = world.add(world.shape(std::make_unique<btBoxShape>(btVector3(5, 0.2f, 5))),
                                 btTransform(btQuaternion({0, 0, 1}, SIMD_PI / 6), {0, 0, 0}));
    auto* compound = world.shape(std::make_unique<btCompoundShape>());
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.3f, 0}),
                            world.shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))));
    const auto& crate = world.add(compound, btVector3(20, 0, 0));

    auto onSlab = world.down(1, 0, 5, -5);
    ASSERT_TRUE(onSlab);
    EXPECT_EQ(onSlab->object, &slab);
    EXPECT_NEAR(onSlab->point.y(), std::tan(SIMD_PI / 6) + 0.2f / std::cos(SIMD_PI / 6), 1e-4);
    EXPECT_NEAR(onSlab->normal.x(), -0.5f, 1e-5);
    EXPECT_NEAR(onSlab->normal.y(), std::cos(SIMD_PI / 6), 1e-5);

    auto onCrate = world.down(20.2f, 0.4f, 5, -5);
    ASSERT_TRUE(onCrate);
    EXPECT_EQ(onCrate->object, &crate);
    EXPECT_NEAR(onCrate->point.y(), 0.8f, 1e-5);

    auto onPlane = world.down(40, 0, 5, -5);
    ASSERT_TRUE(onPlane);
    EXPECT_NEAR(onPlane->point.y(), -1, 1e-4);

    // What the filter refuses is passed by: the ray goes on to the plane.
    auto past = world.down(1, 0, 5, -5, [&](const btCollisionObject& o) { return &o != &slab; });
    ASSERT_TRUE(past);
    EXPECT_NEAR(past->point.y(), -1, 1e-4);
}

TEST(PhysicsRayCast, EntersABoxThroughTheFaceItMeetsFirst) {
    struct Case {
        btVector3 from, to, normal;
        float fraction;
    };
    const btVector3 half(1, 1, 1);
    for (const Case& c : {Case{{-3, 0, 0}, {3, 0, 0}, {-1, 0, 0}, 2.0f / 6},
                          Case{{0, 0, 5}, {0, 0, -5}, {0, 0, 1}, 0.4f},
                          Case{{-2, 0.9f, -3}, {4, 0.9f, 3}, {0, 0, -1}, 2.0f / 6},
                          Case{{-3, 0.5f, 2}, {3, 0.5f, -4}, {-1, 0, 0}, 2.0f / 6}}) {
        SCOPED_TRACE(c.fraction);
        auto entry = physics::enterBox(half, c.from, c.to);
        ASSERT_TRUE(entry);
        EXPECT_NEAR(entry->first, c.fraction, 1e-6);
        EXPECT_LT((entry->second - c.normal).length(), 1e-6)
            << entry->second.x() << ", " << entry->second.y() << ", " << entry->second.z();
    }
    EXPECT_FALSE(physics::enterBox(half, {-3, 1.5f, 0}, {3, 1.5f, 0}));  // passes above
    EXPECT_FALSE(physics::enterBox(half, {-3, 0, -3}, {-1.5f, 0, 3}));   // ends short
    EXPECT_FALSE(physics::enterBox(half, {0, 0, 0}, {3, 0, 0}));         // starts inside
    auto onFace = physics::enterBox(half, {0, 1, 0}, {0, -3, 0});        // starts on the top
    ASSERT_TRUE(onFace);
    EXPECT_EQ(onFace->first, 0);
}
