/*
 * Turns its object toward a camera, once from start or on each update, as lookOnlyOnAwake chooses.
 * A bound camera field takes precedence over the main camera, which is looked up once at start and
 * kept.
 */
#include "environment/look_at_camera.hpp"

#include "engine/access/main_camera.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reference_error.hpp"

void LookAtCamera::describe(engine::ClassBuilder<LookAtCamera>& c) {
    WC_OP(c, LookCam);
}

void LookAtCamera::start() {
    if (!lookAtCamera.isBound()) {
        m_mainCamera = engine::mainCamera();
    }
    if (lookOnlyOnAwake) {
        LookCam();
    }
}

void LookAtCamera::update() {
    if (!lookOnlyOnAwake) {
        LookCam();
    }
}

engine::Camera* LookAtCamera::camera() const {
    if (lookAtCamera.isBound()) {
        return &lookAtCamera.part();
    }
    // Reported when a turn needs the camera, not when start finds none.
    if (m_mainCamera == nullptr) {
        throw engine::ReferenceError(
            "LookAtCamera.lookAtCamera: unset, and the scene has no "
            "main camera");
    }
    return m_mainCamera;
}

// Turned without a trace line: a billboard turns every frame.
void LookAtCamera::LookCam() {
    engine::Vec3 toCamera = camera()->object().position() - object().position();
    // With the camera at the object's own position there is no direction to face, so the rotation
    // stays.
    if (toCamera.length() < 1e-6f) {
        return;
    }
    object().setPoseSilently(object().position(), engine::Quat::lookRotation(toCamera));
}
