/*
 * Gives the ad enums their fixed text names and supplies the do-nothing ad and consent services.
 * Both null services sit in an unnamed namespace, so other code reaches them only as interface
 * references through the two accessors at the end. They keep no state and drop the handlers they
 * are given, so a caller must not make its own progress depend on a completion.
 */
#include "engine/sdk/ads_sdk.hpp"

#include "engine/sdk/consent_sdk.hpp"

namespace engine {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::AppOpen:
            return "app_open";
    }
    // Reached only by a value outside the enum. With no default label, a compiler that warns about
    // unhandled enumerators can point here when a format is added.
    return "banner";
}

const char* adBannerSizeName(AdBannerSize size) {
    switch (size) {
        case AdBannerSize::Standard320x50:
            return "320x50";
        case AdBannerSize::MediumRectangle300x250:
            return "300x250";
        case AdBannerSize::AdaptiveFullWidth:
            return "adaptive_full_width";
        case AdBannerSize::Adaptive500:
            return "adaptive_500";
    }
    // Same text as Standard320x50, so in the output an out-of-range value looks like that size.
    return "320x50";
}

const char* adPositionName(AdScreenPosition position) {
    switch (position) {
        case AdScreenPosition::Top:
            return "top";
        case AdScreenPosition::Bottom:
            return "bottom";
        case AdScreenPosition::TopLeft:
            return "top_left";
        case AdScreenPosition::TopRight:
            return "top_right";
        case AdScreenPosition::BottomLeft:
            return "bottom_left";
        case AdScreenPosition::BottomRight:
            return "bottom_right";
        case AdScreenPosition::Center:
            return "center";
    }
    return "bottom";
}

namespace {

// No ad network: nothing is created, nothing ever calls back.
class NullAdsSdk final : public AdsSdk {
  public:
    void initialize(Done) override {}
    AdHandle createBanner(const std::string&, AdBannerSize, AdScreenPosition) override {
        // The handle can be passed on to the other methods here, since they ignore their
        // arguments.
        return kNoAd;
    }
    void loadBanner(AdHandle, const AdRequest&) override {}
    void onBannerLoaded(AdHandle, Done) override {}
    void onBannerLoadFailed(AdHandle, Failed) override {}
    void showBanner(AdHandle) override {}
    void hideBanner(AdHandle) override {}
    void destroyBanner(AdHandle) override {}
    // The callback is dropped rather than run with an error, so a caller that marks this load as
    // pending stays pending.
    void load(AdFormat, const std::string&, const AdRequest&, Loaded) override {}
    bool canShow(AdHandle) const override { return false; }
    void show(AdHandle, Done) override {}
    void destroy(AdHandle) override {}
    void onImpression(AdHandle, Done) override {}
    void onClosed(AdHandle, Done) override {}
    void onFailedToShow(AdHandle, Failed) override {}
};

class NullConsentSdk final : public ConsentSdk {
  public:
    void requestConsentInfoUpdate(const ConsentRequestParameters&, Done) override {}
    void loadAndShowConsentFormIfRequired(Done) override {}
    void showPrivacyOptionsForm(Done) override {}
    // Stays false for the whole run, so code that asks before requesting ads requests none.
    bool canRequestAds() const override { return false; }
};

}  // namespace

AdsSdk& nullAdsSdk() {
    // Built on the first call, once even if threads race for it, and shared by every caller; the
    // reference lasts until static destruction at exit.
    static NullAdsSdk none;
    return none;
}

ConsentSdk& nullConsentSdk() {
    static NullConsentSdk none;
    return none;
}

}  // namespace engine
