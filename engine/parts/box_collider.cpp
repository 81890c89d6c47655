/*
 * Passes the enabled flag on to the body trace whenever setEnabled runs.
 */
#include "engine/parts/box_collider.hpp"

#include "engine/parts/rigid_body.hpp"

namespace engine {

void BoxCollider::onEnabledChanged() {
    RigidBody::traceBody(object(), "collider", enabled());
}

}  // namespace engine
