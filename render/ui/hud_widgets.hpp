#pragma once
// The HUD's own elements: an object's HudWidget part says whether it is the speedometer, the
// route arrow, the view or pause button or one of the on-screen driving controls. The UI draws
// the gauges and the driving controls itself; which controls show depends on the scheme.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/parts/hud_widget.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "render/ui/drive_controls.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

using engine::HudRole;

class HudWidgets {
  public:
    // The role of the object's HudWidget part, None when it has none.
    static HudRole roleOf(const engine::Object& obj);
    // True for the roles the HUD paints in place of the element's image, button or label.
    static bool paintedByHud(HudRole role);
    static bool isDriveControl(HudRole role);
    // What a driving-control element does under the scheme, None when it is hidden: pedals and
    // the handbrake always; the arrows for touch buttons; the wheel for the wheel scheme, and
    // for tilt the tilt level with its "set level here" press, in its own element.
    static DriveControl controlIn(HudRole role, engine::ControlScheme scheme);
    // The boxes of the driving controls laid out this frame for the scheme.
    static DriveControlBoxes driveBoxes(const std::vector<UiElement>& layout,
                                        engine::ControlScheme scheme);
    // The tilt level's box inside the place it is given: a wide bar across the middle.
    static UiBox tiltLevelBox(const UiBox& slot);
};

}  // namespace render
