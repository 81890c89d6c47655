/*
 * Stores the far distance as given, then hands it to the render trace.
 */
#include "engine/parts/camera.hpp"

#include "engine/render_settings.hpp"

namespace engine {

void Camera::setFarClip(float distance) {
    farClip = distance;
    traceRender(object(), "far_clip", distance);
}

}  // namespace engine
