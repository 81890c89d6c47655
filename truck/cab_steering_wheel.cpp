#include "truck/cab_steering_wheel.hpp"

#include "engine/core/object.hpp"
#include "engine/parts/vehicle_controller.hpp"

void CabSteeringWheel::start() {
    m_rest = object().localRotation;
    for (engine::Object* up = object().parent(); up != nullptr; up = up->parent()) {
        if ((m_vehicle = up->get<engine::VehicleController>()) != nullptr) {
            break;
        }
    }
}

// Animation, not a call of the logic: the local turn is set without a trace line.
void CabSteeringWheel::update() {
    if (m_vehicle == nullptr) {
        return;
    }
    float radians = -m_vehicle->steering * degreesAtFullLock * engine::kPi / 180.0f;
    engine::Quat turned = m_rest * engine::Quat::axisAngle({0, 1, 0}, radians);
    engine::Object& wheel = object();
    wheel.setPoseSilently(wheel.position(), wheel.parent()->rotation() * turned);
}
