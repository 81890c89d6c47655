#pragma once
// A camera: the active one with the highest depth renders.

#include "engine/core/class_registry.hpp"

namespace engine {

class SceneTree;

class Camera : public Part {
  public:
    WC_CLASS(Camera);

    WC_FIELD(float, fieldOfView) = 60;
    WC_FIELD(float, nearClip) = 0.3f;
    WC_FIELD(float, farClip) = 1000;
    WC_FIELD(int, depth) = 0;

    void setFarClip(float distance);  // one `render` trace line
};

// The camera of `tree` that renders: the active, enabled one with the highest depth, the first
// in tree order among equals; null when there is none.
Camera* mainCameraOf(SceneTree& tree);

}  // namespace engine
