#pragma once
// The HUD's named elements: a scene marks an element as the speedometer, the route arrow, the
// view button or one of the on-screen driving controls by its object's name (compared without
// case). The UI draws these itself; the driving controls shown depend on the control scheme.

#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "render/drive_input.hpp"
#include "render/ui_layout.hpp"

namespace render {

enum class HudWidget {
    None,
    Speedometer,
    RouteArrow,
    ViewButton,
    Accelerator,
    Brake,
    Left,
    Right,
    SteeringWheel,
    Handbrake,
    TiltCalibrate
};

class HudWidgets {
  public:
    static HudWidget kindOf(const engine::Object& obj);
    static bool isDriveControl(HudWidget w);
    // What a driving-control element does under the scheme, None when it is hidden: pedals and
    // the handbrake always; the arrows for touch buttons; the wheel for the wheel scheme, and
    // for tilt the wheel's place shows the tilt level with its "set level here" press.
    static DriveControl roleIn(HudWidget w, engine::ControlScheme scheme);
    // The boxes of the driving controls laid out this frame for the scheme.
    static DriveControlBoxes driveBoxes(const std::vector<UiElement>& layout,
                                        engine::ControlScheme scheme);
    // The tilt level's box inside the place it is given: a wide bar across the middle.
    static UiBox tiltLevelBox(const UiBox& slot);
    static const char* names();
};

}  // namespace render
