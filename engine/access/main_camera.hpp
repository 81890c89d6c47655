#pragma once
// The camera that renders the frame (the active one with the highest depth); null if none.

#include "engine/parts/camera.hpp"

namespace engine {

Camera* mainCamera();

}  // namespace engine
