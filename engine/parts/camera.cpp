#include "engine/parts/camera.hpp"

#include "engine/render_settings.hpp"

namespace engine {

void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth);
}

void Camera::setFarClip(float distance) {
    farClip = distance;
    traceRender(object(), "far_clip", distance);
}

}  // namespace engine
