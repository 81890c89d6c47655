#pragma once
// The mobile ads SDK as the ads manager sees it: banners, four full-screen formats and their
// events. Every callback reaches the manager on the main thread. A run without an ad network
// gets the null SDK, which creates nothing and never calls back.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/ad_display.hpp"

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open": the names the
// trace and the configuration use.
const char* adFormatName(AdFormat format);
const char* adBannerSizeName(AdBannerSize size);
const char* adPositionName(AdScreenPosition position);

// A banner view or a full-screen ad of the SDK; 0 is no ad. Handles are never reused.
using AdHandle = int;
constexpr AdHandle kNoAd = 0;

// An empty request: no keywords, no extras.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
};

class AdsSdk {
  public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const AdError&)>;
    using Loaded = std::function<void(AdHandle ad, const std::optional<AdError>& error)>;

    virtual ~AdsSdk() = default;

    // Loads asked for before this has completed wait for it, as the network takes no request
    // before consent has started the SDK.
    virtual void initialize(Done onComplete) = 0;

    virtual AdHandle createBanner(const std::string& unitId, AdBannerSize size,
                                  AdScreenPosition position) = 0;
    virtual void loadBanner(AdHandle view, const AdRequest& request) = 0;
    virtual void onBannerLoaded(AdHandle view, Done handler) = 0;
    virtual void onBannerLoadFailed(AdHandle view, Failed handler) = 0;
    virtual void showBanner(AdHandle view) = 0;
    virtual void hideBanner(AdHandle view) = 0;
    virtual void destroyBanner(AdHandle view) = 0;

    // The callback runs once, with an ad and no error or with an error (and no ad).
    virtual void load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      Loaded onLoaded) = 0;
    // True while the ad is loaded and has not been shown.
    virtual bool canShow(AdHandle ad) const = 0;
    // `onReward` is for the two rewarded formats; others pass none.
    virtual void show(AdHandle ad, Done onReward = {}) = 0;
    virtual void destroy(AdHandle ad) = 0;
    virtual void onImpression(AdHandle ad, Done handler) = 0;
    virtual void onClosed(AdHandle ad, Done handler) = 0;
    virtual void onFailedToShow(AdHandle ad, Failed handler) = 0;
};

// The ads manager's scene-author settings, when the run's configuration gives them.
struct AdsManagerSettings {
    std::vector<std::string> admobBannerIds;
    std::vector<std::string> admobInterstitialIds;
    std::string admobRewardedInterstitialID;
    std::string admobRewardedVideoID;
    std::string appOpenAdID;
    bool ShowTestAds = true;
    bool showAppOpenAd = true;
    bool StopShowingAdsOnLowEndDevices = true;
};

class ConsentSdk;

// The advertising services of a run, installed by the app; unset members mean none.
struct AdServices {
    AdsSdk* ads = nullptr;
    ConsentSdk* consent = nullptr;
    std::optional<AdsManagerSettings> managerSettings;
};

// No ad network: nothing is created, nothing ever calls back. What adsSdk() answers when none
// is installed.
AdsSdk& nullAdsSdk();

}  // namespace engine
