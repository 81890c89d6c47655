/*
 * Turns each banner's size and position into a box in screen units. box() takes the dp size from
 * sizeDp(), scales it by dpScale(), then anchors it to an edge, a corner or the centre. Nothing is
 * kept between calls, so results depend only on the arguments.
 */
#include "render/ui/ad_banner_layout.hpp"

#include <algorithm>
#include <cmath>

namespace render {

float AdBannerLayout::dpScale(float width, float height) {
    // Comparing long with long and short with short makes orientation irrelevant: 1920 × 1080 and
    // 1080 × 1920 both give 3, and 2400 × 1080 gives min(3.75, 3) = 3. The lower bound keeps
    // sizeDp() from dividing by zero on an empty window.
    float longSide = std::max(width, height), shortSide = std::min(width, height);
    return std::max(std::min(longSide / kLongSideDp, shortSide / kShortSideDp), 1e-3f);
}

float AdBannerLayout::adaptiveHeightDp(float widthDp) {
    // A width of 640 gives 96, cut to 90; 500 gives 75; 300 gives 45, raised to 50.
    return std::clamp(std::round(widthDp * kAdaptiveShare), kAdaptiveMinDp, kAdaptiveMaxDp);
}

DpSize AdBannerLayout::sizeDp(engine::AdBannerSize size, float width, float height) {
    float screenDp = width / dpScale(width, height);
    switch (size) {
        case engine::AdBannerSize::Standard320x50:
            return {320, 50};
        case engine::AdBannerSize::MediumRectangle300x250:
            return {300, 250};
        case engine::AdBannerSize::AdaptiveFullWidth:
            return {screenDp, adaptiveHeightDp(screenDp)};
        case engine::AdBannerSize::Adaptive500: {
            float w = std::min(kCustomAdaptiveWidthDp, screenDp);
            return {w, adaptiveHeightDp(w)};
        }
    }
    return {320, 50};
}

UiBox AdBannerLayout::box(const engine::BannerOnScreen& banner, float width, float height) {
    using engine::AdScreenPosition;
    float dp = dpScale(width, height);
    DpSize size = sizeDp(banner.size, width, height);
    // Capping at the screen keeps the offsets below from going negative. A 320 × 50 banner at the
    // bottom of 1920 × 1080 becomes 960 × 150, placed at x 480, y 930.
    float w = std::min(size.w * dp, width), h = std::min(size.h * dp, height);
    float left = 0, centre = (width - w) / 2, right = width - w;
    float top = 0, middle = (height - h) / 2, bottom = height - h;
    switch (banner.position) {
        case AdScreenPosition::Top:
            return {centre, top, w, h};
        case AdScreenPosition::Bottom:
            return {centre, bottom, w, h};
        case AdScreenPosition::TopLeft:
            return {left, top, w, h};
        case AdScreenPosition::TopRight:
            return {right, top, w, h};
        case AdScreenPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdScreenPosition::BottomRight:
            return {right, bottom, w, h};
        case AdScreenPosition::Center:
            return {centre, middle, w, h};
    }
    return {centre, bottom, w, h};
}

std::vector<UiBox> AdBannerLayout::boxes(const std::vector<engine::BannerOnScreen>& banners,
                                         float width, float height) {
    std::vector<UiBox> out;
    boxes(banners, width, height, out);
    return out;
}

void AdBannerLayout::boxes(const std::vector<engine::BannerOnScreen>& banners, float width,
                           float height, std::vector<UiBox>& out) {
    // Clearing keeps the capacity, so a vector passed in again grows only when there are more
    // banners than before. Boxes come out in banner order.
    out.clear();
    for (const engine::BannerOnScreen& b : banners) {
        out.push_back(box(b, width, height));
    }
}

}  // namespace render
