/*
 * Both builds fill the element list and the banner boxes, then shift elements clear of the
 * banners. That last step works on the two member vectors, so it must run once both hold the new
 * boxes. Each build replaces the previous contents.
 */
#include "render/ui/screen_layout.hpp"

#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/ad_hud_clearance.hpp"
#include "render/ui/ad_panel_clearance.hpp"

namespace render {

void ScreenLayout::build(engine::SceneTree& tree,
                         const std::vector<engine::BannerOnScreen>& banners,
                         engine::ControlScheme scheme, float width, float height) {
    UiLayout::layout(tree, width, height, m_elements);
    AdBannerLayout::boxes(banners, width, height, m_bannerBoxes);
    makeRoom(scheme, width, height);
}

void ScreenLayout::build(engine::SceneTree& tree, const std::vector<UiBox>& bannerBoxes,
                         engine::ControlScheme scheme, float width, float height) {
    UiLayout::layout(tree, width, height, m_elements);
    // `bannerBoxes` must not be this layout's own bannerBoxes(), since assign may not read from
    // the vector it fills.
    m_bannerBoxes.assign(bannerBoxes.begin(), bannerBoxes.end());
    makeRoom(scheme, width, height);
}

void ScreenLayout::makeRoom(engine::ControlScheme scheme, float width, float height) {
    AdHudClearance::makeRoom(m_elements, m_bannerBoxes, scheme, width, height);
    AdPanelClearance::makeRoom(m_elements, m_bannerBoxes, scheme, width, height);
}

}  // namespace render
