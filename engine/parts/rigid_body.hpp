#pragma once
// A body moved by physics: mass, linear and angular drag, and the kinematic flag (a kinematic
// body follows its transform and ignores forces).

#include <optional>

#include "engine/core/class_registry.hpp"

namespace engine {

class RigidBody : public Part {
  public:
    WC_CLASS(RigidBody);

    WC_FIELD(float, mass) = 1;
    WC_FIELD(float, drag) = 0;
    WC_FIELD(float, angularDrag) = 0.05f;
    WC_FIELD(bool, isKinematic) = false;
    WC_FIELD(bool, useGravity) = true;

    // Written by physics each step.
    Vec3 velocity;
    Vec3 angularVelocity;

    // Each is one `body` trace line.
    void setDrag(float value);
    void setKinematic(bool on);

    // Sets the velocity as a behaviour would; physics applies it before its next step.
    void setVelocity(const Vec3& value);
    // The velocity set since physics last asked, if any; asking clears it.
    std::optional<Vec3> takeVelocityRequest();

    // One `body` trace line for `obj`: drag, kinematic or collider changes.
    static void traceBody(const Object& obj, const char* op, TraceValue value);

  private:
    std::optional<Vec3> m_velocityRequest;
};

}  // namespace engine
