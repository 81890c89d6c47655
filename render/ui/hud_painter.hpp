#pragma once
// Draws the HUD's own widgets: the speedometer, the route arrow with the distance left, and
// the on-screen driving controls of the scheme in force (pedals, arrows, wheel, tilt level).

#include <imgui.h>

#include <optional>

#include "engine/parts/vehicle_controller.hpp"
#include "render/ui/drive_controls.hpp"
#include "render/ui/hud_widgets.hpp"
#include "render/ui/route_guide.hpp"
#include "render/ui/ui_fonts.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

// What the HUD shows this frame.
struct HudState {
    double time = 0;
    engine::ControlScheme scheme = engine::ControlScheme::TouchButtons;
    std::optional<DriveState> drive;  // none: no driving input to show
    float speedKmh = 0;
    RouteGuidance route;
};

class HudPainter {
  public:
    explicit HudPainter(const UiFonts& fonts) : m_fonts(fonts) {}

    void paint(ImDrawList& dl, HudRole role, const UiElement& e, const HudState& hud);

  private:
    void speedometer(ImDrawList& dl, const UiBox& box, float speedKmh);
    void routeArrow(ImDrawList& dl, const UiBox& box, const RouteGuidance& route);
    void pedal(ImDrawList& dl, const UiBox& box, bool accelerator, bool held);
    void arrowButton(ImDrawList& dl, const UiBox& box, bool right, bool held);
    void steeringWheel(ImDrawList& dl, const UiBox& box, float angle, bool held);
    void roundButton(ImDrawList& dl, const UiBox& box, const char* text, bool held,
                     const engine::Color& color);
    void tiltLevel(ImDrawList& dl, const UiBox& box, const DriveState& drive, bool held);

    const UiFonts& m_fonts;
};

}  // namespace render
