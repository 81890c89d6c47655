/*
 * Turns an object's name into a widget, and the widget together with the control scheme into a
 * driving role. driveBoxes chains the two for each laid-out element and files the element's box
 * under its role, which is what pointer presses are tested against. Nothing is stored between
 * calls, so a changed name or scheme counts from the next call.
 */
#include "render/hud_widgets.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace render {

namespace {
// Keys must be in lower case, as kindOf lowers the object's name before comparing.
const std::pair<const char*, HudWidget> kNames[] = {
    {"speedometer", HudWidget::Speedometer},
    {"routearrow", HudWidget::RouteArrow},
    {"viewbutton", HudWidget::ViewButton},
    {"accelerator", HudWidget::Accelerator},
    {"brake", HudWidget::Brake},
    {"left", HudWidget::Left},
    {"right", HudWidget::Right},
    {"steeringwheel", HudWidget::SteeringWheel},
    {"handbrake", HudWidget::Handbrake},
    {"tiltcalibrate", HudWidget::TiltCalibrate},
};
}  // namespace

HudWidget HudWidgets::kindOf(const engine::Object& obj) {
    std::string name = obj.name();
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative numbers,
    // which is undefined. The whole name has to match: "BRAKE" is the brake, "Brake2" is None.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& [key, widget] : kNames) {
        if (name == key) {
            return widget;
        }
    }
    return HudWidget::None;
}

UiBox HudWidgets::tiltLevelBox(const UiBox& slot) {
    // The bar is 40% as high as it is wide, or as high as the slot if that is less. A 200 by 200
    // slot at y 100 gives a bar 80 high at y 160.
    float h = std::min(slot.h, slot.w * 0.4f);
    return {slot.x, slot.centreY() - h / 2, slot.w, h};
}

const char* HudWidgets::names() {
    return "Speedometer (or Speed), RouteArrow, ViewButton, Accelerator, Brake, Left, Right, "
           "SteeringWheel, "
           "Handbrake, TiltCalibrate";
}

// Answers regardless of the scheme, so a control that roleIn hides still counts here; comparing
// the two tells a hidden control from an ordinary element.
bool HudWidgets::isDriveControl(HudWidget w) {
    return w == HudWidget::Accelerator || w == HudWidget::Brake || w == HudWidget::Left ||
           w == HudWidget::Right || w == HudWidget::SteeringWheel || w == HudWidget::Handbrake ||
           w == HudWidget::TiltCalibrate;
}

DriveControl HudWidgets::roleIn(HudWidget w, engine::ControlScheme scheme) {
    using engine::ControlScheme;
    switch (w) {
        case HudWidget::Accelerator:
            return DriveControl::Accelerator;
        case HudWidget::Brake:
            return DriveControl::Brake;
        case HudWidget::Handbrake:
            return DriveControl::Handbrake;
        case HudWidget::Left:
            return scheme == ControlScheme::TouchButtons ? DriveControl::Left : DriveControl::None;
        case HudWidget::Right:
            return scheme == ControlScheme::TouchButtons ? DriveControl::Right : DriveControl::None;
        case HudWidget::SteeringWheel:
            return scheme == ControlScheme::SteeringWheel ? DriveControl::Wheel
                   : scheme == ControlScheme::Tilt        ? DriveControl::Calibrate
                                                          : DriveControl::None;
        case HudWidget::TiltCalibrate:
            return scheme == ControlScheme::Tilt ? DriveControl::Calibrate : DriveControl::None;
        default:
            return DriveControl::None;
    }
}

DriveControlBoxes HudWidgets::driveBoxes(const std::vector<UiElement>& layout,
                                         engine::ControlScheme scheme) {
    DriveControlBoxes boxes;
    // When two elements have the same role the later one in the layout wins, as with a
    // SteeringWheel and a TiltCalibrate under tilt.
    for (const UiElement& e : layout) {
        switch (roleIn(kindOf(*e.object), scheme)) {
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
                // Only the bar takes the press, not the rest of the slot above and below it.
                boxes.calibrate = HudWidgets::tiltLevelBox(e.box);
                break;
            case DriveControl::None:
                break;
        }
    }
    return boxes;
}

}  // namespace render
