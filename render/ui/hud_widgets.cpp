/*
 * Maps objects to HUD roles and roles to driving controls. controlIn is where the control scheme
 * decides what shows: the painter draws by its answer and driveBoxes collects boxes by the same
 * answer, so a control hidden by the scheme has neither a picture nor a box. No state is kept;
 * each call works from its arguments.
 */
#include "render/ui/hud_widgets.hpp"

#include <algorithm>

namespace render {

HudRole HudWidgets::roleOf(const engine::Object& obj) {
    const auto* widget = obj.get<engine::HudWidget>();
    return widget != nullptr ? widget->role : HudRole::None;
}

// The scheme plays no part here, so a control hidden by it still counts as painted by the HUD.
bool HudWidgets::paintedByHud(HudRole role) {
    return role == HudRole::Speedometer || role == HudRole::RouteArrow || isDriveControl(role);
}

// Height is at most 0.4 of the width: a 300 by 200 slot gives a bar 120 high, starting 40 below
// the slot's top.
UiBox HudWidgets::tiltLevelBox(const UiBox& slot) {
    float h = std::min(slot.h, slot.w * 0.4f);
    return {slot.x, slot.centreY() - h / 2, slot.w, h};
}

bool HudWidgets::isDriveControl(HudRole role) {
    return role == HudRole::Accelerator || role == HudRole::Brake || role == HudRole::Left ||
           role == HudRole::Right || role == HudRole::SteeringWheel || role == HudRole::Handbrake ||
           role == HudRole::TiltCalibrate;
}

DriveControl HudWidgets::controlIn(HudRole role, engine::ControlScheme scheme) {
    using engine::ControlScheme;
    switch (role) {
        case HudRole::Accelerator:
            return DriveControl::Accelerator;
        case HudRole::Brake:
            return DriveControl::Brake;
        case HudRole::Handbrake:
            return DriveControl::Handbrake;
        case HudRole::Left:
            return scheme == ControlScheme::TouchButtons ? DriveControl::Left : DriveControl::None;
        case HudRole::Right:
            return scheme == ControlScheme::TouchButtons ? DriveControl::Right : DriveControl::None;
        case HudRole::SteeringWheel:
            return scheme == ControlScheme::SteeringWheel ? DriveControl::Wheel
                                                          : DriveControl::None;
        case HudRole::TiltCalibrate:
            return scheme == ControlScheme::Tilt ? DriveControl::Calibrate : DriveControl::None;
        // Roles that are no driving control, the gauges included, end here.
        default:
            return DriveControl::None;
    }
}

DriveControlBoxes HudWidgets::driveBoxes(const std::vector<UiElement>& layout,
                                         engine::ControlScheme scheme) {
    DriveControlBoxes boxes;
    for (const UiElement& e : layout) {
        // Each element must have an object, since it is dereferenced here. If two elements map to
        // one control, the later box replaces the earlier.
        switch (controlIn(roleOf(*e.object), scheme)) {
            case DriveControl::Accelerator:
                boxes.accelerator = e.box;
                break;
            case DriveControl::Brake:
                boxes.brake = e.box;
                break;
            case DriveControl::Left:
                boxes.left = e.box;
                break;
            case DriveControl::Right:
                boxes.right = e.box;
                break;
            case DriveControl::Wheel:
                boxes.wheel = e.box;
                break;
            case DriveControl::Handbrake:
                boxes.handbrake = e.box;
                break;
            case DriveControl::Calibrate:
                boxes.calibrate = HudWidgets::tiltLevelBox(e.box);
                break;
            case DriveControl::None:
                break;
        }
    }
    return boxes;
}

}  // namespace render
