#pragma once
// Where the full-screen ad's parts and the consent form's parts sit, and which of their
// buttons a press can reach now. Plain arithmetic over the ad display, so tests need no GL.

#include <vector>

#include "engine/sdk/ad_display.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

enum class AdButtonKind { CloseFullScreen, AcceptConsent, DeclineConsent };

struct AdButton {
    AdButtonKind kind = AdButtonKind::CloseFullScreen;
    UiBox box;
    int handle = 0;  // the full-screen ad a close button closes
};

struct FullScreenAdBoxes {
    UiBox screen;
    UiBox card;  // the ad's own picture: "Test Ad", its format and unit
    UiBox title, format, unit;
    UiBox corner;  // the countdown, then the close button, in the top-right corner
};

struct ConsentDialogBoxes {
    UiBox screen;
    UiBox card;
    UiBox title, text;
    UiBox accept, decline;
};

class AdOverlayLayout {
  public:
    // The close button takes the top-right corner, or else the first place along the top of the
    // screen (right to left, then a row lower) clear of every box of `keepClear`: the controls
    // and banners under the ad, which a second tap on the close button must not reach.
    static FullScreenAdBoxes fullScreen(float width, float height,
                                        const std::vector<UiBox>& keepClear = {});
    static ConsentDialogBoxes consent(float width, float height);
    // While a full-screen ad or the consent form is up, no press reaches the game under it.
    static bool modal(const engine::AdDisplay& display);
    // Whether a press at (x, y) lands on a banner, which takes it from the game under it.
    static bool onBanner(const engine::AdDisplay& display, float x, float y, float width,
                         float height);
    // The buttons a press can reach: the consent form's when it shows (it is drawn on top),
    // else the full-screen ad's close button once the ad is closable.
    static std::vector<AdButton> buttons(const engine::AdDisplay& display, float width,
                                         float height);
    static std::vector<AdButton> buttons(const engine::AdDisplay& display,
                                         const FullScreenAdBoxes& fullScreen, float width,
                                         float height);

  private:
    static UiBox closeCorner(float width, float height, const std::vector<UiBox>& keepClear);
};

}  // namespace render
