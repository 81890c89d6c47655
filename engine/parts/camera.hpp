#pragma once
// A camera: the active one with the highest depth renders.

#include "engine/class_registry.hpp"

namespace engine {

class Camera : public Part {
  public:
    static constexpr const char* kKind = "Camera";
    static void describe(ClassBuilder<Camera>& c);

    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    int depth = 0;

    void setFarClip(float distance);  // one `render` trace line
};

}  // namespace engine
