/*
 * Keeps a cached list of the objects that are not static and runs the per-step passes over it.
 * Adding or removing an object only marks the list stale, and the next pass rebuilds it, so
 * loading many objects costs one rebuild. Staticness is read during that rebuild, so a changed
 * static flag shows here after the next add or removal.
 */
#include "physics/scenery_world.hpp"

namespace physics {

void SceneryWorld::addCollisionObject(btCollisionObject* obj, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(obj, group, mask);
    m_moversStale = true;
}

void SceneryWorld::removeCollisionObject(btCollisionObject* obj) {
    btDiscreteDynamicsWorld::removeCollisionObject(obj);
    m_moversStale = true;
}

void SceneryWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    m_moversStale = true;
}

const std::vector<btCollisionObject*>& SceneryWorld::movers() {
    if (m_moversStale) {
        m_movers.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            if (!m_collisionObjects[i]->isStaticObject()) {
                m_movers.push_back(m_collisionObjects[i]);
            }
        }
        m_moversStale = false;
    }
    return m_movers;
}

void SceneryWorld::updateAabbs() {
    // The flag asks for bounds of static and sleeping objects too, which the loop below skips.
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* obj : movers()) {
        if (obj->isActive()) {
            updateSingleAabb(obj);
        }
    }
}

void SceneryWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* obj : movers()) {
        btRigidBody* body = btRigidBody::upcast(obj);
        if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING &&
            body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

}  // namespace physics
