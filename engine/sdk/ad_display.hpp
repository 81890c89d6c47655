#pragma once
// What the ad and consent services have on screen, for the window to draw. The services write it
// on the main thread (inside the frame loop); the renderer only reads it and hands the player's
// presses back through the two answer hooks. Headless runs keep it too, unread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The banner sizes the ad network knows. Adaptive sizes take a width in density-independent
// units: the full screen width or a given one (500), and a height the network picks from it.
enum class AdBannerSize { Standard320x50, MediumRectangle300x250, AdaptiveFullWidth, Adaptive500 };

enum class AdScreenPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct BannerOnScreen {
    int handle = 0;
    AdBannerSize size = AdBannerSize::Standard320x50;
    AdScreenPosition position = AdScreenPosition::Bottom;
    std::string unitId;
    bool testAd = true;
};

// A full-screen ad covering the game: interstitial, rewarded, rewarded interstitial or app open.
struct FullScreenAdOnScreen {
    int handle = 0;
    std::string format;
    std::string unitId;
    double secondsLeft = 0;  // until the close button appears
    bool closable = false;
    bool testAd = true;
};

class AdDisplay {
  public:
    // In the order they were shown: later banners draw over earlier ones.
    std::vector<BannerOnScreen> banners;
    std::optional<FullScreenAdOnScreen> fullScreen;
    bool consentFormShown = false;

    // Set by the services; the window calls them when the player presses close, accept or
    // decline. Unset hooks mean nothing is listening.
    std::function<void(int handle)> closeFullScreen;
    std::function<void(bool accepted)> answerConsent;

    bool anythingShown() const { return !banners.empty() || fullScreen || consentFormShown; }
};

}  // namespace engine
