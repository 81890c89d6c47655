#include "engine/parts/box_collider.hpp"

namespace engine {

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    c.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field("isTrigger", &BoxCollider::isTrigger);
}

}  // namespace engine
