#include "physics/scenery_world.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

namespace physics {

namespace {

// Bullet's island numbering with its pass over statics cut out: the moving objects get island
// tags and companion ids exactly as Bullet's own pass gives them; statics keep what the last
// whole pass gave them (tag -1, companion -2, hit fraction 1), which nothing changes after.
class SceneryIslands : public btSimulationIslandManager {
  public:
    explicit SceneryIslands(SceneryWorld& world) : m_world(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        if (!m_world.islandsSettled()) {
            btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
            m_wholePass = true;
            return;
        }
        m_wholePass = false;
        int index = 0;
        for (const auto& [obj, place] : m_world.movers()) {
            if (!obj->isStaticOrKinematicObject()) {
                obj->setIslandTag(index++);
            }
            obj->setCompanionId(-1);
            obj->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld* colWorld) override {
        if (m_wholePass) {
            btSimulationIslandManager::storeIslandActivationState(colWorld);
            m_world.wholeIslandPassDone(getUnionFind().getNumElements() == movingCount());
            return;
        }
        int index = 0;
        for (const auto& [obj, place] : m_world.movers()) {
            if (!obj->isStaticOrKinematicObject()) {
                obj->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = place;
                obj->setCompanionId(-1);
                ++index;
            } else {
                obj->setIslandTag(-1);
                obj->setCompanionId(-2);
            }
        }
    }

  private:
    int movingCount() {
        int count = 0;
        for (const auto& [obj, place] : m_world.movers()) {
            count += obj->isStaticOrKinematicObject() ? 0 : 1;
        }
        return count;
    }

    SceneryWorld& m_world;
    bool m_wholePass = true;
};

// Bullet puts a static body to sleep as it joins the world, and nothing but a forced activation
// (which nothing here asks for) wakes it: from then on Bullet's passes do nothing for it.
bool isSleepingScenery(const btCollisionObject& obj) {
    return obj.isStaticObject() && !obj.isKinematicObject() &&
           obj.getActivationState() == ISLAND_SLEEPING;
}

}  // namespace

SceneryWorld::SceneryWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    void* memory = btAlignedAlloc(sizeof(SceneryIslands), 16);
    m_islandManager = new (memory) SceneryIslands(*this);
    m_ownsIslandManager = true;
}

SceneryWorld::~SceneryWorld() = default;

void SceneryWorld::addCollisionObject(btCollisionObject* obj, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(obj, group, mask);
    objectsChanged();
}

void SceneryWorld::removeCollisionObject(btCollisionObject* obj) {
    btDiscreteDynamicsWorld::removeCollisionObject(obj);
    objectsChanged();
}

void SceneryWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    objectsChanged();
}

void SceneryWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    objectsChanged();
}

void SceneryWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    objectsChanged();
}

void SceneryWorld::objectsChanged() {
    m_moversStale = true;
    m_islandsSettled = false;
}

void SceneryWorld::wholeIslandPassDone(bool numbersMoversOnly) {
    m_islandsSettled = true;
    m_staticIslandsChecked = numbersMoversOnly;
}

const std::vector<SceneryWorld::Mover>& SceneryWorld::movers() {
    if (m_moversStale) {
        m_movers.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            if (!isSleepingScenery(*m_collisionObjects[i])) {
                m_movers.emplace_back(m_collisionObjects[i], i);
            }
        }
        m_moversStale = false;
    }
    return m_movers;
}

void SceneryWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (const auto& [obj, place] : movers()) {
        if (obj->isActive()) {
            updateSingleAabb(obj);
        }
    }
}

void SceneryWorld::saveKinematicState(btScalar timeStep) {
    for (const auto& [obj, place] : movers()) {
        btRigidBody* body = btRigidBody::upcast(obj);
        if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING &&
            body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

}  // namespace physics
