/*
 * Draws banners, then a full-screen ad, then the consent dialog into one ImGui draw list, where
 * later shapes cover earlier ones, so the order of calls is the stacking order. It decides no
 * places for the banners or the close button but takes their boxes from the caller, and sizes text
 * and strokes from those boxes. The painter keeps no state from frame to frame about what is
 * shown: the display and the held button are passed in each time.
 */
#include "render/ui/ad_overlay_painter.hpp"

#include <algorithm>
#include <cmath>

#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/ui_box_corners.hpp"
#include "render/ui/ui_text.hpp"

namespace render {

namespace {

const ImU32 kNetworkBlue = IM_COL32(26, 115, 232, 255);
const ImU32 kInk = IM_COL32(40, 44, 52, 255);
const ImU32 kMuted = IM_COL32(110, 116, 128, 255);

// One-line text without a shadow; callers derive the pixel size from the height of the box it goes
// in.
TextStyle plain(float pixels, ImU32 color, bool bold = true) {
    TextStyle s;
    s.pixels = pixels;
    s.color = color;
    s.bold = bold;
    s.shadow = false;
    s.wrap = false;
    return s;
}

}  // namespace

// Matches exact lower-case names; an unknown format is shown as it came rather than left blank.
std::string AdOverlayPainter::formatTitle(const std::string& format) {
    if (format == "interstitial") {
        return "Interstitial";
    }
    if (format == "rewarded") {
        return "Rewarded";
    }
    if (format == "rewarded_interstitial") {
        return "Rewarded interstitial";
    }
    if (format == "app_open") {
        return "App open";
    }
    return format;
}

void AdOverlayPainter::paint(ImDrawList& dl, const engine::AdDisplay& display,
                             const std::vector<UiBox>& bannerBoxes,
                             const FullScreenAdBoxes& fullScreenBoxes, float width, float height,
                             const std::optional<AdButton>& held) const {
    float dp = AdBannerLayout::dpScale(width, height);
    // Banners and boxes are paired by index, so the shorter list sets the limit and a mismatch
    // can't read past either end.
    size_t n = std::min(display.banners.size(), bannerBoxes.size());
    for (size_t i = 0; i < n; ++i) {
        banner(dl, display.banners[i], bannerBoxes[i], dp);
    }
    auto isHeld = [&](AdButtonKind kind) { return held && held->kind == kind; };
    if (display.fullScreen) {
        fullScreen(dl, *display.fullScreen, fullScreenBoxes, isHeld(AdButtonKind::CloseFullScreen));
    }
    if (display.consentFormShown) {
        std::optional<AdButtonKind> kind;
        if (held) {
            kind = held->kind;
        }
        // The boxes come from the same function that buttons() uses, so the drawn buttons are the
        // ones a press hits.
        m_consent.paint(dl, AdOverlayLayout::consent(width, height), kind);
    }
}

void AdOverlayPainter::banner(ImDrawList& dl, const engine::BannerOnScreen& b, const UiBox& box,
                              float dp) const {
    // At least one pixel, so the frame doesn't vanish on a small window.
    float frame = std::max(1.0f, 2 * dp);
    dl.AddRectFilled(topLeft(box), bottomRight(box), kNetworkBlue);
    UiBox inner{box.x + frame, box.y + frame, box.w - 2 * frame, box.h - 2 * frame};
    dl.AddRectFilled(topLeft(inner), bottomRight(inner), IM_COL32(246, 248, 252, 255));
    // The "Test Ad" badge in the top-left corner, as the network marks its test creatives.
    float badgeH = std::min(16 * dp, inner.h * 0.4f);
    UiBox badge{inner.x, inner.y, badgeH * 3.6f, badgeH};
    dl.AddRectFilled(topLeft(badge), bottomRight(badge), kNetworkBlue);
    UiText::draw(dl, m_fonts, "Test Ad", badge, plain(badgeH * 0.75f, IM_COL32_WHITE));
    float unitH = std::min(11 * dp, inner.h * 0.22f);
    UiBox unit{inner.x, inner.y + inner.h - unitH * 1.2f, inner.w, unitH};
    // A badge's width is left free on both sides, not just the left, which keeps the title's box
    // centred on the banner.
    UiBox middle{badge.x + badge.w, inner.y, inner.w - 2 * badge.w, unit.y - inner.y};
    // A tall banner has room for the title under the badge, across the full width. At dp 1 a
    // banner 50 high has 46 inside its frame and keeps the title beside the badge; one 90 high has
    // 86 and puts it below.
    if (inner.h > 60 * dp) {
        middle = {inner.x, badge.y + badge.h, inner.w, unit.y - badge.y - badge.h};
    }
    std::string title = b.testAd ? "Test Ad" : "Ad";
    UiText::draw(dl, m_fonts, title, middle, plain(std::min(middle.h * 0.6f, 20 * dp), kInk));
    UiText::draw(dl, m_fonts, b.unitId, unit, plain(unitH * 0.9f, kMuted, false));
}

void AdOverlayPainter::fullScreen(ImDrawList& dl, const engine::FullScreenAdOnScreen& ad,
                                  const FullScreenAdBoxes& b, bool closeHeld) const {
    // Fully opaque, so neither the game nor the banners show through.
    dl.AddRectFilled(topLeft(b.screen), bottomRight(b.screen), IM_COL32(16, 18, 24, 255));
    float rounding = b.card.h * 0.05f;
    dl.AddRectFilled(topLeft(b.card), bottomRight(b.card), IM_COL32(34, 38, 48, 255), rounding);
    dl.AddRect(topLeft(b.card), bottomRight(b.card), kNetworkBlue, rounding, 0,
               std::max(2.0f, b.card.h * 0.01f));
    UiText::draw(dl, m_fonts, ad.testAd ? "Test Ad" : "Ad", b.title,
                 plain(b.title.h * 0.75f, IM_COL32_WHITE));
    UiText::draw(dl, m_fonts, formatTitle(ad.format), b.format,
                 plain(b.format.h * 0.7f, IM_COL32(150, 190, 255, 255)));
    UiText::draw(dl, m_fonts, ad.unitId, b.unit,
                 plain(b.unit.h * 0.6f, IM_COL32(150, 156, 170, 255), false));
    // Both are drawn in the same box, so the close button appears just where the countdown was.
    if (ad.closable) {
        closeButton(dl, b.corner, closeHeld);
    } else {
        countdown(dl, b.corner, ad.secondsLeft);
    }
}

void AdOverlayPainter::countdown(ImDrawList& dl, const UiBox& corner, double secondsLeft) const {
    ImVec2 c(corner.centreX(), corner.centreY());
    float r = corner.w / 2;
    dl.AddCircleFilled(c, r, IM_COL32(0, 0, 0, 150), 32);
    dl.AddCircle(c, r * 0.92f, IM_COL32(150, 156, 170, 255), 32, std::max(1.5f, r * 0.1f));
    // Rounded up, so 4.2 seconds left reads 5 and the count shows 0 only when no time is left; a
    // negative time also reads 0.
    int whole = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    UiText::draw(dl, m_fonts, std::to_string(whole), corner,
                 plain(corner.h * 0.5f, IM_COL32(200, 204, 214, 255)));
}

void AdOverlayPainter::closeButton(ImDrawList& dl, const UiBox& corner, bool pressed) {
    ImVec2 c(corner.centreX(), corner.centreY());
    float r = corner.w / 2;
    dl.AddCircleFilled(c, r, pressed ? IM_COL32(200, 204, 214, 255) : IM_COL32_WHITE, 32);
    // Each arm reaches 0.42 of the radius along both axes, about 0.59 of it along the diagonal, so
    // the cross stays well inside the disc.
    float arm = r * 0.42f, thick = std::max(2.0f, r * 0.16f);
    dl.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), kInk, thick);
    dl.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), kInk, thick);
}

}  // namespace render
