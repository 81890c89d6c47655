/*
 * Changes body settings with a trace line and hands velocity changes to physics through a one-slot
 * request.
 */
#include "engine/parts/rigid_body.hpp"

#include <utility>

#include "engine/core/object.hpp"

namespace engine {

void RigidBody::traceBody(const Object& obj, const char* op, TraceValue value) {
    if (tracing()) {
        trace("body", {{"obj", obj.path()}, {"op", op}, {"value", std::move(value)}});
    }
}

void RigidBody::setDrag(float value) {
    drag = value;
    traceBody(object(), "drag", value);
}

void RigidBody::setKinematic(bool on) {
    isKinematic = on;
    traceBody(object(), "kinematic", on);
}

void RigidBody::setVelocity(const Vec3& value) {
    velocity = value;
    // Kept apart from velocity, which physics overwrites; a second set before it asks replaces the
    // first.
    m_velocityRequest = value;
}

std::optional<Vec3> RigidBody::takeVelocityRequest() {
    // Reads and empties the slot together, so one request is handed out once.
    return std::exchange(m_velocityRequest, std::nullopt);
}

}  // namespace engine
