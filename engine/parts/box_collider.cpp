#include "engine/parts/box_collider.hpp"

#include "engine/parts/rigid_body.hpp"

namespace engine {

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    c.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field("isTrigger", &BoxCollider::isTrigger);
}

void BoxCollider::onEnabledChanged() {
    RigidBody::traceBody(object(), "collider", enabled());
}

}  // namespace engine
