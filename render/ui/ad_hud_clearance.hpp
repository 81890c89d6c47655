#pragma once
// Keeps banners off the driving HUD: a control the HUD paints (pedals, steering, gauges) that a
// banner covers moves to the nearest free place on the screen, and the banner stays where the
// ad network put it. Controls move only while a banner covers them; the layout is rebuilt
// every frame, so they come back when it goes. Controls under a dialog's backdrop stay put.
// HUD buttons (pause, view) move with the panels (AdPanelClearance), which runs after this.

#include <vector>

#include "engine/parts/vehicle_controller.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

class AdHudClearance {
  public:
    // Moves the covered HUD controls of `layout` (and everything inside them) clear of
    // `banners`. Only the controls the scheme shows count, as movers and as obstacles.
    static void makeRoom(std::vector<UiElement>& layout, const std::vector<UiBox>& banners,
                         engine::ControlScheme scheme, float width, float height);

  private:
    static bool movable(const engine::Object& obj, engine::ControlScheme scheme);
    static bool inside(const engine::Object& obj, const engine::Object& ancestor);
    static bool related(const engine::Object& a, const engine::Object& b);
    static std::vector<size_t> groupOf(const std::vector<UiElement>& layout, size_t first,
                                       engine::ControlScheme scheme, float nearby);
    static UiBox bounds(const std::vector<UiElement>& layout, const std::vector<size_t>& group);
    static std::vector<UiBox> obstaclesFor(const std::vector<UiElement>& layout,
                                           const std::vector<size_t>& group,
                                           const UiBox& originalBox, engine::ControlScheme scheme,
                                           float width, float height);
    static bool nearestFree(const UiBox& from, const std::vector<UiBox>& obstacles, float gap,
                            float width, float height, UiBox& found);
    // Moves the group to the nearest place clear of the banners and, unless `bannersOnly`, of
    // the other controls; false when there is none.
    static bool moveClear(std::vector<UiElement>& layout, const std::vector<size_t>& group,
                          const std::vector<UiBox>& banners, engine::ControlScheme scheme,
                          bool bannersOnly, float width, float height);
    static void shift(std::vector<UiElement>& layout, const std::vector<size_t>& group, float dx,
                      float dy);
};

}  // namespace render
