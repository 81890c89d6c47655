#pragma once
// A screen's layout with its banners: the canvases laid out at the screen's size, the banners
// placed where the ad network put them, then the driving HUD and the panels moved clear of
// them (AdHudClearance before AdPanelClearance). Input hit-tests this layout and the view
// paints it, so a press lands on what was drawn.

#include <vector>

#include "engine/control_scheme.hpp"
#include "engine/sdk/ad_display.hpp"
#include "render/ui/ui_layout.hpp"

namespace engine {
class SceneTree;
}

namespace render {

class ScreenLayout {
  public:
    // Rebuilds the layout of `tree` at width × height with `banners` on it, reusing this
    // layout's storage: a frame's layout allocates nothing once warm.
    void build(engine::SceneTree& tree, const std::vector<engine::BannerOnScreen>& banners,
               engine::ControlScheme scheme, float width, float height);
    // The same for banners already placed (their boxes in screen units).
    void build(engine::SceneTree& tree, const std::vector<UiBox>& bannerBoxes,
               engine::ControlScheme scheme, float width, float height);
    void clear() { m_elements.clear(); }

    const std::vector<UiElement>& elements() const { return m_elements; }
    const std::vector<UiBox>& bannerBoxes() const { return m_bannerBoxes; }

  private:
    void makeRoom(engine::ControlScheme scheme, float width, float height);

    std::vector<UiElement> m_elements;
    std::vector<UiBox> m_bannerBoxes;
};

}  // namespace render
