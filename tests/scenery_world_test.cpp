// The dynamics world that skips static scenery in Bullet's per-step passes must simulate exactly
// as Bullet's own world does: same poses to the last bit, while scenery comes and goes.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "physics/scenery_world.hpp"

namespace {

// Crates dropped onto rows of static boxes; a kinematic pusher sweeps through them, and some
// scenery leaves and rejoins the world on the way (the crates come last, so that each removal
// moves one of them to another place in Bullet's array).
template <class World>
class Playground {
  public:
    Playground()
        : m_dispatcher(&m_config),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config),
          m_box(btVector3(0.5f, 0.5f, 0.5f)),
          m_ground(btVector3(0, 1, 0), 0) {
        m_world.setGravity(btVector3(0, -9.81f, 0));
        m_world.setForceUpdateAllAabbs(false);
        add(0, btVector3(0, 0, 0), &m_ground);
        for (int i = 0; i < 200; ++i) {
            add(0,
                btVector3(static_cast<float>(i % 20) * 1.5f, 0.5f, static_cast<float>(i / 20) * 3),
                &m_box);
        }
        m_pusher = add(0, btVector3(-3, 1, 4.5f), &m_box);
        m_pusher->setCollisionFlags(m_pusher->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        m_pusher->setActivationState(DISABLE_DEACTIVATION);
        for (int i = 0; i < 12; ++i) {
            add(1, btVector3(static_cast<float>(i) * 2.5f, 3.0f + static_cast<float>(i % 3), 4.5f),
                &m_box);
        }
    }
    ~Playground() {
        for (auto& body : m_bodies) {
            if (body->isInWorld()) {
                m_world.removeRigidBody(body.get());
            }
        }
    }

    void step(int i) {
        btTransform pose = m_pusher->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + btVector3(0.05f, 0, 0));
        m_pusher->getMotionState()->setWorldTransform(pose);
        if (i % 40 == 20) {  // scenery leaves and comes back, as a level's root does
            m_world.removeRigidBody(m_bodies[30 + i % 7].get());
        } else if (i % 40 == 30) {
            m_world.addRigidBody(m_bodies[30 + (i - 10) % 7].get());
        }
        m_world.stepSimulation(1.0f / 120, 0);
    }
    std::vector<float> poses() const {
        std::vector<float> out;
        for (const auto& body : m_bodies) {
            const btTransform& t = body->getWorldTransform();
            for (int k = 0; k < 3; ++k) {
                out.push_back(t.getOrigin()[k]);
            }
            out.push_back(t.getRotation().x());
            out.push_back(t.getRotation().w());
        }
        return out;
    }

  private:
    btRigidBody* add(float mass, const btVector3& at, btCollisionShape* shape) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        m_motions.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        m_bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
            mass, m_motions.back().get(), shape, inertia)));
        m_world.addRigidBody(m_bodies.back().get());
        return m_bodies.back().get();
    }

    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    World m_world;
    btBoxShape m_box;
    btStaticPlaneShape m_ground;
    std::vector<std::unique_ptr<btDefaultMotionState>> m_motions;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    btRigidBody* m_pusher = nullptr;
};

TEST(SceneryWorld, SimulatesExactlyAsBulletsOwnWorld) {
    Playground<btDiscreteDynamicsWorld> bullet;
    Playground<physics::SceneryWorld> ours;
    for (int i = 0; i < 600; ++i) {
        bullet.step(i);
        ours.step(i);
        ASSERT_EQ(bullet.poses(), ours.poses()) << "step " << i;
    }
}

}  // namespace
