/*
 * Works out the boxes of a full-screen ad and a consent dialog from the screen size, and which
 * presses they or the banners take. Sizes are in dp, and each card is capped by a share of the
 * screen so that it fits small windows. Nothing is stored between calls: drawing and pressing
 * agree only when both use the same screen size and, for the close button, the same
 * FullScreenAdBoxes.
 */
#include "render/ui/ad_overlay_layout.hpp"

#include <algorithm>

#include "render/ui/ad_banner_layout.hpp"

namespace render {

namespace {

UiBox centred(float cx, float cy, float w, float h) {
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace

FullScreenAdBoxes AdOverlayLayout::fullScreen(float width, float height,
                                              const std::vector<UiBox>& keepClear) {
    const float dp = AdBannerLayout::dpScale(width, height);
    FullScreenAdBoxes b;
    b.screen = {0, 0, width, height};
    // With dp at 1 on a 640 × 360 screen the card is 420 × 240, since the caps come to 512 and
    // 252. The three text rows below are shares of the card, ending at 46%, 68% and 88% of its
    // height, so they never overlap.
    float cardW = std::min(420 * dp, width * 0.8f), cardH = std::min(240 * dp, height * 0.7f);
    b.card = centred(width / 2, height / 2, cardW, cardH);
    b.title = {b.card.x, b.card.y + cardH * 0.12f, cardW, cardH * 0.34f};
    b.format = {b.card.x, b.card.y + cardH * 0.48f, cardW, cardH * 0.2f};
    b.unit = {b.card.x, b.card.y + cardH * 0.74f, cardW, cardH * 0.14f};
    b.corner = closeCorner(width, height, keepClear);
    return b;
}

UiBox AdOverlayLayout::closeCorner(float width, float height, const std::vector<UiBox>& keepClear) {
    const float dp = AdBannerLayout::dpScale(width, height);
    // Big enough for a thumb on a phone, clear of the screen's rounded corner.
    const float side = 40 * dp, margin = 12 * dp, gap = 8 * dp, step = 10 * dp;
    const UiBox topRight{width - margin - side, margin, side, side};
    // Tests the button's box grown by the gap on each side, so a place that merely avoids touching
    // a control is still refused.
    auto clear = [&](const UiBox& at) {
        UiBox reach{at.x - gap, at.y - gap, at.w + 2 * gap, at.h + 2 * gap};
        return std::none_of(keepClear.begin(), keepClear.end(),
                            [&](const UiBox& box) { return box.overlaps(reach); });
    };
    // Only rows wholly in the upper half count: at dp 1 and height 360 they start at 12, 64 and
    // 116. The first place tried is the corner itself, so an empty keepClear returns it at once.
    for (float y = margin; y + side <= height / 2; y += side + margin) {
        for (float x = width - margin - side; x >= margin; x -= step) {
            UiBox at{x, y, side, side};
            if (clear(at)) {
                return at;
            }
        }
    }
    return topRight;  // a screen crowded to the middle: the corner, as before
}

ConsentDialogBoxes AdOverlayLayout::consent(float width, float height) {
    const float dp = AdBannerLayout::dpScale(width, height);
    ConsentDialogBoxes b;
    b.screen = {0, 0, width, height};
    float cardW = std::min(440 * dp, width * 0.9f), cardH = std::min(250 * dp, height * 0.9f);
    b.card = centred(width / 2, height / 2, cardW, cardH);
    float pad = cardW * 0.06f;
    b.title = {b.card.x + pad, b.card.y + cardH * 0.06f, cardW - 2 * pad, cardH * 0.18f};
    b.text = {b.card.x + pad, b.card.y + cardH * 0.26f, cardW - 2 * pad, cardH * 0.40f};
    // Three pads are taken off: left edge, between the buttons, right edge.
    float buttonW = (cardW - 3 * pad) / 2, buttonH = cardH * 0.22f;
    float buttonY = b.card.y + cardH - pad * 0.6f - buttonH;
    b.decline = {b.card.x + pad, buttonY, buttonW, buttonH};
    b.accept = {b.card.x + 2 * pad + buttonW, buttonY, buttonW, buttonH};
    return b;
}

// Stays true while an ad's countdown runs, when buttons() has nothing to offer.
bool AdOverlayLayout::modal(const engine::AdDisplay& display) {
    return display.fullScreen.has_value() || display.consentFormShown;
}

bool AdOverlayLayout::onBanner(const engine::AdDisplay& display, float x, float y, float width,
                               float height) {
    return std::any_of(display.banners.begin(), display.banners.end(),
                       [&](const engine::BannerOnScreen& b) {
                           return AdBannerLayout::box(b, width, height).contains(x, y);
                       });
}

std::vector<AdButton> AdOverlayLayout::buttons(const engine::AdDisplay& display, float width,
                                               float height) {
    // Assumes the close button in the plain corner. Where the ad was laid out round other boxes,
    // pass those boxes to the overload below instead.
    return buttons(display, fullScreen(width, height), width, height);
}

std::vector<AdButton> AdOverlayLayout::buttons(const engine::AdDisplay& display,
                                               const FullScreenAdBoxes& fullScreenBoxes,
                                               float width, float height) {
    // The form hides the close button from presses even if the ad beneath is already closable.
    if (display.consentFormShown) {
        ConsentDialogBoxes b = consent(width, height);
        return {{AdButtonKind::AcceptConsent, b.accept, 0},
                {AdButtonKind::DeclineConsent, b.decline, 0}};
    }
    if (display.fullScreen && display.fullScreen->closable) {
        return {
            {AdButtonKind::CloseFullScreen, fullScreenBoxes.corner, display.fullScreen->handle}};
    }
    return {};
}

}  // namespace render
