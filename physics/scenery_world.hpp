#pragma once
// Bullet's dynamics world, taught that static scenery needs no per-step visit. Each step Bullet
// walks every collision object to save kinematic states, refresh bounds and number the
// simulation islands; a static body needs none of that after its first step (it sleeps, its
// island tag stays -1, and a static collider refreshes its own bounds when it moves). These
// passes here visit only the objects that can move, in the world's own order, and fall back to
// Bullet's own whole pass on the step after the set of objects changed. Results are the same;
// a step no longer costs in proportion to the scenery.

#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace physics {

class SceneryWorld : public btDiscreteDynamicsWorld {
  public:
    SceneryWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* config);
    ~SceneryWorld() override;

    // Every way in and out of the world, so that a change of objects is never missed.
    void addCollisionObject(btCollisionObject* obj, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* obj) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // The objects other than sleeping static scenery, with their places in the world's array.
    using Mover = std::pair<btCollisionObject*, int>;
    const std::vector<Mover>& movers();
    // True when the island passes may skip the statics: no object joined or left since the
    // last whole pass, and Bullet numbers islands over moving objects only, as checked then.
    bool islandsSettled() const { return m_islandsSettled && m_staticIslandsChecked; }
    void wholeIslandPassDone(bool numbersMoversOnly);

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    void objectsChanged();

    std::vector<Mover> m_movers;
    bool m_moversStale = true;
    bool m_islandsSettled = false;
    bool m_staticIslandsChecked = false;
};

}  // namespace physics
