#include "render/input/truck_driver.hpp"

#include <cmath>

#include "engine/core/trace.hpp"

namespace render {

namespace {

// Thousandths are finer than any control can be set, and keep device noise out of the trace.
float rounded(float value) {
    return std::round(value * 1000) / 1000;
}

engine::DriveControls rounded(const engine::DriveControls& c) {
    return {rounded(c.throttle), rounded(c.brake), rounded(c.steering), c.handbrake};
}

// As the trace prints it: three decimals, and no negative zero.
double shownValue(float value) {
    return std::round(static_cast<double>(value) * 1000) / 1000 + 0.0;
}

}  // namespace

bool TruckDriver::anyTakesInput(runtime::World& rt) {
    for (const engine::VehicleController* vc : rt.tree().active<engine::VehicleController>()) {
        if (vc->acceptsInput()) {
            return true;
        }
    }
    return false;
}

void TruckDriver::apply(runtime::World& rt, DriveInput& input, engine::ControlScheme scheme,
                        DriveTap* tap) {
    bool taking = anyTakesInput(rt);
    if (taking != m_taking) {
        input.reset();
        m_taking = taking;
    }
    if (!taking) {
        return;
    }
    DriveSample sample{input.controls(scheme), input.engaged(scheme)};
    if (tap != nullptr) {
        tap->tap(sample);
    }
    const engine::DriveControls& controls = sample.controls;
    // Nothing asked for and nothing to take back: another source may be driving.
    if (!sample.engaged && controls == m_handed) {
        return;
    }
    for (engine::VehicleController* vc : rt.tree().active<engine::VehicleController>()) {
        if (vc->acceptsInput()) {
            vc->controls = controls;
        }
    }
    m_handed = controls;
    traceChange(controls);
}

void TruckDriver::traceChange(const engine::DriveControls& controls) {
    engine::DriveControls shown = rounded(controls);
    if (shown == m_traced) {
        return;
    }
    m_traced = shown;
    if (engine::tracing()) {
        engine::trace("input", {{"throttle", shownValue(shown.throttle)},
                                {"brake", shownValue(shown.brake)},
                                {"steer", shownValue(shown.steering)},
                                {"handbrake", shown.handbrake ? 1 : 0}});
    }
}

}  // namespace render
