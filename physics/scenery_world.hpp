#pragma once
// Bullet's dynamics world, taught that static scenery needs no per-step visit. Bullet walks
// every collision object each step to save kinematic states and refresh bounds; static bodies
// never need either (they sleep, and a static collider refreshes its own bounds when it moves),
// so these passes visit only the objects that can move, in the world's own order. Results are
// the same; a step no longer costs in proportion to the scenery.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace physics {

class SceneryWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* obj, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* obj) override;
    // Bullet removes a rigid body through btCollisionWorld's own removal, past the override
    // above, so the list of movers must be marked stale here as well.
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    // The non-static collision objects in the order of the world's array, rebuilt after the
    // array changes.
    const std::vector<btCollisionObject*>& movers();

    std::vector<btCollisionObject*> m_movers;
    bool m_moversStale = true;
};

}  // namespace physics
