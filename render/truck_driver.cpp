/*
 * Copies one set of controls to each active controller that accepts input; m_wasDriving remembers
 * the last call, which allows one closing write after release.
 */
#include "render/truck_driver.hpp"

namespace render {

void TruckDriver::apply(runtime::World& rt, const DriveInput& input, engine::ControlScheme scheme) {
    bool engaged = input.engaged(scheme);
    if (!engaged && !m_wasDriving) {
        return;
    }
    m_wasDriving = engaged;
    engine::DriveControls controls = input.controls(scheme);
    for (engine::VehicleController* vc : rt.tree().active<engine::VehicleController>()) {
        if (vc->acceptsInput()) {
            vc->controls = controls;
        }
    }
}

}  // namespace render
