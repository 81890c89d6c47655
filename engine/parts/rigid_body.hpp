#pragma once
// A body moved by physics: mass, linear and angular drag, and the kinematic flag (a kinematic
// body follows its transform and ignores forces).

#include "engine/class_registry.hpp"

namespace engine {

class RigidBody : public Part {
  public:
    static constexpr const char* kKind = "RigidBody";
    static void describe(ClassBuilder<RigidBody>& c);

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;

    // Written by physics each step.
    Vec3 velocity;
    Vec3 angularVelocity;

    // Each is one `body` trace line.
    void setDrag(float value);
    void setKinematic(bool on);
};

}  // namespace engine
