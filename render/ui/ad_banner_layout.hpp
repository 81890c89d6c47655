#pragma once
// Where each banner the ad network has on screen sits, in screen units. The window stands for
// a phone of 640 × 360 dp in landscape (360 × 640 in portrait), scaled to fit the way the
// canvases' "expand" scaler fits 1920 × 1080, so banners and HUD grow together.

#include <vector>

#include "engine/sdk/ad_display.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

struct DpSize {
    float w = 0, h = 0;
};

class AdBannerLayout {
  public:
    static constexpr float kLongSideDp = 640;
    static constexpr float kShortSideDp = 360;
    // The anchored adaptive rule: 15% of the width, kept between these heights.
    static constexpr float kAdaptiveShare = 0.15f;
    static constexpr float kAdaptiveMinDp = 50;
    static constexpr float kAdaptiveMaxDp = 90;
    static constexpr float kCustomAdaptiveWidthDp = 500;

    // Screen units per dp for a screen of this size.
    static float dpScale(float width, float height);
    // The banner's size in dp on a screen of this size (adaptive widths never exceed it).
    static DpSize sizeDp(engine::AdBannerSize size, float width, float height);
    static UiBox box(const engine::BannerOnScreen& banner, float width, float height);
    static std::vector<UiBox> boxes(const std::vector<engine::BannerOnScreen>& banners, float width,
                                    float height);
    // The same into `out`, reusing its storage: the per-frame layout allocates nothing.
    static void boxes(const std::vector<engine::BannerOnScreen>& banners, float width, float height,
                      std::vector<UiBox>& out);

  private:
    static float adaptiveHeightDp(float widthDp);
};

}  // namespace render
