#pragma once
// Draws what the ad network and the consent service have on screen, over the game's UI:
// banners at their places, marked as test ads (frame, "Test Ad", unit id); a full-screen ad
// over everything with its countdown and then its close button; the consent dialog on top.

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/ad_display.hpp"
#include "render/ui/ad_overlay_layout.hpp"
#include "render/ui/consent_dialog.hpp"
#include "render/ui/ui_fonts.hpp"

namespace render {

class AdOverlayPainter {
  public:
    explicit AdOverlayPainter(const UiFonts& fonts) : m_fonts(fonts), m_consent(fonts) {}

    // `bannerBoxes` are AdBannerLayout's boxes for the display's banners, in the same order;
    // `fullScreenBoxes` the full-screen ad's, where its close button was placed.
    void paint(ImDrawList& dl, const engine::AdDisplay& display,
               const std::vector<UiBox>& bannerBoxes, const FullScreenAdBoxes& fullScreenBoxes,
               float width, float height, const std::optional<AdButton>& held) const;

    // "Interstitial", "Rewarded", "App open" … for the network's format names.
    static std::string formatTitle(const std::string& format);

  private:
    void banner(ImDrawList& dl, const engine::BannerOnScreen& banner, const UiBox& box,
                float dp) const;
    void fullScreen(ImDrawList& dl, const engine::FullScreenAdOnScreen& ad,
                    const FullScreenAdBoxes& boxes, bool closeHeld) const;
    void countdown(ImDrawList& dl, const UiBox& corner, double secondsLeft) const;
    static void closeButton(ImDrawList& dl, const UiBox& corner, bool pressed);

    const UiFonts& m_fonts;
    ConsentDialog m_consent;
};

}  // namespace render
