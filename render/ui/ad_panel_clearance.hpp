#pragma once
// Keeps banners off everything the canvases show besides the driving HUD: a panel, dialog,
// title, counter or caption that a banner covers moves to the nearest room the banners leave,
// and shrinks when no room holds it whole; the banner stays where the ad network put it.
//
// What moves as one is a block: sibling elements lying close together (a dialog's frame with
// its title and buttons, a column of buttons, a loading picture with its caption and bar) and
// everything inside them. Elements as large as the screen (backdrops, plain groups) never move;
// an opaque or dimmed one starts a new layer, and a block only keeps clear of the blocks and
// HUD controls drawn in its own layer. Only blocks of the topmost layer move: what lies under
// a backdrop can be neither pressed nor well seen while it is up. Blocks move only while a
// banner covers them; the layout is rebuilt every frame, so they come back when it goes.

#include <cstddef>
#include <vector>

#include "engine/parts/vehicle_controller.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

class AdPanelClearance {
  public:
    // A block shrinks below these sizes only when nothing else clears it of the banners.
    static constexpr float kLegibleTextPixels = 12;
    static constexpr float kTouchTargetPixels = 44;
    static constexpr float kSmallestScale = 0.3f;

    // Moves the covered blocks of `layout` clear of `banners`. Runs after the HUD's own
    // clearance (AdHudClearance): the HUD controls the scheme shows are obstacles here.
    static void makeRoom(std::vector<UiElement>& layout, const std::vector<UiBox>& banners,
                         engine::ControlScheme scheme, float width, float height);
};

}  // namespace render
