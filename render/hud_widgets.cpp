#include "render/hud_widgets.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace render {

namespace {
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
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& [key, widget] : kNames) {
        if (name == key) {
            return widget;
        }
    }
    return HudWidget::None;
}

const char* HudWidgets::names() {
    return "Speedometer, RouteArrow, ViewButton, Accelerator, Brake, Left, Right, SteeringWheel, "
           "Handbrake, TiltCalibrate";
}

bool HudWidgets::isDriveControl(HudWidget w) {
    return controlOf(w) != DriveControl::None;
}

DriveControl HudWidgets::controlOf(HudWidget w) {
    switch (w) {
        case HudWidget::Accelerator:
            return DriveControl::Accelerator;
        case HudWidget::Brake:
            return DriveControl::Brake;
        case HudWidget::Left:
            return DriveControl::Left;
        case HudWidget::Right:
            return DriveControl::Right;
        case HudWidget::SteeringWheel:
            return DriveControl::Wheel;
        case HudWidget::Handbrake:
            return DriveControl::Handbrake;
        case HudWidget::TiltCalibrate:
            return DriveControl::Calibrate;
        default:
            return DriveControl::None;
    }
}

bool HudWidgets::shownIn(HudWidget w, engine::ControlScheme scheme) {
    switch (w) {
        case HudWidget::Left:
        case HudWidget::Right:
            return scheme == engine::ControlScheme::TouchButtons;
        case HudWidget::SteeringWheel:
            return scheme == engine::ControlScheme::SteeringWheel;
        case HudWidget::TiltCalibrate:
            return scheme == engine::ControlScheme::Tilt;
        default:
            return true;
    }
}

DriveControlBoxes HudWidgets::driveBoxes(const std::vector<UiElement>& layout,
                                         engine::ControlScheme scheme) {
    DriveControlBoxes boxes;
    for (const UiElement& e : layout) {
        HudWidget w = kindOf(*e.object);
        if (!isDriveControl(w) || !shownIn(w, scheme)) {
            continue;
        }
        switch (controlOf(w)) {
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
                boxes.calibrate = e.box;
                break;
            case DriveControl::None:
                break;
        }
    }
    return boxes;
}

}  // namespace render
