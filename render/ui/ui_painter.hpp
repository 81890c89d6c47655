#pragma once
// Draws the laid-out UI as a game's UI: large rounded buttons with a gloss and a shadow,
// panels, pictures, icons, text labels with shadows and the player-name field. Disabled
// buttons are greyed. HUD widgets (speedometer, route arrow, driving controls) go to
// HudPainter.

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/parts/vehicle_controller.hpp"
#include "render/ui/hud_painter.hpp"
#include "render/ui/picture_library.hpp"
#include "render/ui/ui_fonts.hpp"
#include "render/ui/ui_layout.hpp"
#include "render/ui/ui_pointer_state.hpp"

namespace render {

class UiPainter {
  public:
    UiPainter(const UiFonts& fonts, PictureLibrary& pictures)
        : m_fonts(fonts), m_pictures(pictures), m_hud(fonts) {}

    void paint(ImDrawList& dl, const std::vector<UiElement>& layout, const UiPointerState& pointer,
               const HudState& hud);

    // A rounded game button's body in `color` (shadow, gradient, gloss, rim).
    static void buttonBody(ImDrawList& dl, const UiBox& box, float rounding,
                           const engine::Color& color, bool pressed);
    // A panel picture ("panel", "panel_wood", "panel_dark", …) drawn as shapes; false for other
    // names.
    static bool panel(ImDrawList& dl, const std::string& picture, const UiBox& box, float rounding,
                      const engine::Color& tint);
    // The panel pictures it draws, for tools that write content.
    static std::vector<std::string> panelNames();

  private:
    void image(ImDrawList& dl, const UiElement& e);
    void button(ImDrawList& dl, const UiElement& e, const UiPointerState& pointer);
    void buttonFace(ImDrawList& dl, const UiElement& e, bool enabled, bool pressed, bool hovered);
    void buttonContent(ImDrawList& dl, const UiElement& e, const UiBox& body, bool enabled);
    void completedMark(ImDrawList& dl, const UiBox& box, const engine::Button& button);
    static void selectedRing(ImDrawList& dl, const UiElement& e);
    void label(ImDrawList& dl, const UiElement& e);
    void field(ImDrawList& dl, const UiElement& e, const UiPointerState& pointer, double time);
    // A picture or icon filling `box`; false when nothing could be drawn.
    bool picture(ImDrawList& dl, const std::string& name, const UiBox& box, float rounding,
                 const engine::Color& tint, const engine::Object& where);

    const UiFonts& m_fonts;
    PictureLibrary& m_pictures;
    HudPainter m_hud;
};

}  // namespace render
