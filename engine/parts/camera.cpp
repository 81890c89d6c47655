/*
 * Chooses the camera that renders and traces changes to the far clip distance.
 */
#include "engine/parts/camera.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/services/render_settings.hpp"

namespace engine {

void Camera::setFarClip(float distance) {
    farClip = distance;
    traceRender(object(), "far_clip", distance);
}

Camera* mainCameraOf(SceneTree& tree) {
    Camera* best = nullptr;
    for (Camera* camera : tree.active<Camera>()) {
        // The strict comparison keeps the earlier camera on a tie: of depths 0, 2 and 2, the first
        // 2 wins.
        if (camera->enabled() && (best == nullptr || camera->depth > best->depth)) {
            best = camera;
        }
    }
    return best;
}

}  // namespace engine
