/*
 * Keeps the vehicle's sound settings and the session-wide control scheme, tracing each set call,
 * and decides whether driving input reaches the vehicle. takeControls() asks acceptsInput() on
 * every call and compares the answer with the previous one to notice when input stops.
 */
#include "engine/parts/vehicle_controller.hpp"

#include "engine/core/trace.hpp"
#include "engine/session.hpp"

namespace engine {

namespace {
void traceSetting(const char* setting, TraceValue value) {
    if (tracing()) {
        trace("vehicle", {{"setting", setting}, {"value", std::move(value)}});
    }
}
}  // namespace

const char* toString(ControlScheme scheme) {
    switch (scheme) {
        case ControlScheme::TouchButtons:
            return "touch";
        case ControlScheme::Tilt:
            return "tilt";
        case ControlScheme::SteeringWheel:
            return "wheel";
    }
    // Reached only by a value outside the listed enumerators, which then reads as touch.
    return "touch";
}

ControlScheme VehicleController::controlScheme() {
    return session().controlScheme;
}

// Static and stored in the session, so the change applies to every controller at once.
void VehicleController::setControlScheme(ControlScheme scheme) {
    session().controlScheme = scheme;
    traceSetting("scheme", toString(scheme));
}

void VehicleController::setMaxEngineSoundVolume(float value) {
    maxEngineSoundVolume = value;
    traceSetting("maxEngineSoundVolume", value);
}

void VehicleController::setMinEngineSoundVolume(float value) {
    minEngineSoundVolume = value;
    traceSetting("minEngineSoundVolume", value);
}

void VehicleController::setIdleEngineSoundVolume(float value) {
    idleEngineSoundVolume = value;
    traceSetting("idleEngineSoundVolume", value);
}

void VehicleController::setMaxEngineSoundPitch(float value) {
    maxEngineSoundPitch = value;
    traceSetting("maxEngineSoundPitch", value);
}

void VehicleController::setMinEngineSoundPitch(float value) {
    minEngineSoundPitch = value;
    traceSetting("minEngineSoundPitch", value);
}

bool VehicleController::acceptsInput() const {
    return drivingControls.isBound() && drivingControls.alive() &&
           drivingControls.activeInHierarchy();
}

DriveControls VehicleController::takeControls() {
    bool taking = acceptsInput();
    // Clears only on the change from taking to not taking. If throttle is 1 when the driving
    // controls are hidden, the next call resets the stored controls and returns all zeros.
    if (m_takingInput && !taking) {
        controls = {};
    }
    m_takingInput = taking;
    return taking ? controls : DriveControls{};
}

}  // namespace engine
