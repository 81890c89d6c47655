#include "engine/parts/camera.hpp"

#include "engine/render_settings.hpp"
#include "engine/scene_tree.hpp"

namespace engine {

void Camera::setFarClip(float distance) {
    farClip = distance;
    traceRender(object(), "far_clip", distance);
}

Camera* mainCameraOf(SceneTree& tree) {
    Camera* best = nullptr;
    for (Camera* camera : tree.active<Camera>()) {
        if (camera->enabled() && (best == nullptr || camera->depth > best->depth)) {
            best = camera;
        }
    }
    return best;
}

}  // namespace engine
