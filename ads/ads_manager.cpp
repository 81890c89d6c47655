/*
 * Registers the manager's operations, keeps one manager alive across scenes, and runs ad start-up
 * and the app-open offer on return from the background. Control starts in awake, which takes over
 * the settings and measures the device; gated() then compares those numbers to decide whether ad
 * work runs. InitializeAdmob fills empty ad ids, starts the SDK and leaves the first loads to its
 * completion callback. Pausing and resuming the app feed a delayed step, which reads flags that
 * the full-screen ads' event handlers also write.
 */
#include "ads/ads_manager.hpp"

#include "engine/access/ad_services.hpp"
#include "engine/access/device.hpp"
#include "engine/access/scenes.hpp"
#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"
#include "engine/services/memory_tiers.hpp"
#include "engine/services/scene_manager.hpp"

namespace {

constexpr int kMinRamSizeMB = engine::kSmallDeviceMemoryMB;
// Time between the app's return and the app-open offer, in which the close event of another ad can
// still arrive and clear wentToBackground.
constexpr double kAppOpenOfferDelay = 0.15;

constexpr const char* kBannerFallback = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kInterstitialFallback = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kRewardedInterstitialFallback = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kRewardedFallback = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kAppOpenFallback = "ca-app-pub-3940256099942544/3419835294";

}  // namespace

// The banner names registered here are the ones the slot table in banner_slots.cpp spells out as
// showOp and hideOp, so a rename has to be made in both places.
void AdsManager::describe(engine::ClassBuilder<AdsManager>& c) {
    WC_OP(c, InitializeAdmob);
    WC_OP(c, showAdMobBannerTop);
    WC_OP(c, showAdMobBannerBottom);
    WC_OP(c, showAdMobBannerTopLeft);
    WC_OP(c, showAdMobBannerTopRight);
    WC_OP(c, showAdMobBannerBottomLeft);
    WC_OP(c, showAdMobBannerBottomRight);
    WC_OP(c, showAdMobBannerCenter);
    WC_OP(c, showAdMobRectangleBannerTop);
    WC_OP(c, showAdMobRectangleBannerBottom);
    WC_OP(c, showAdMobRectangleBannerTopLeft);
    WC_OP(c, showAdMobRectangleBannerTopRight);
    WC_OP(c, showAdMobRectangleBannerBottomLeft);
    WC_OP(c, showAdMobRectangleBannerBottomRight);
    WC_OP(c, showAdMobRectangleBannerCenter);
    WC_OP(c, showAdmobAdpativeBannerCenter);
    WC_OP(c, showAdmobAdpativeBannerTop);
    WC_OP(c, showAdmobAdpativeBannerBottom);
    WC_OP(c, showAdmobAdpativeBannerTopCustomWidth);
    WC_OP(c, showAdmobAdpativeBannerTopLeftCustomWidth);
    WC_OP(c, showAdmobAdpativeBannerTopRightCustomWidth);
    WC_OP(c, showAdmobAdpativeBannerBottomCustomWidth);
    WC_OP(c, showAdmobAdpativeBannerBottomLeftCustomWidth);
    WC_OP(c, showAdmobAdpativeBannerBottomRightCustomWidth);
    WC_OP(c, showAdmobSmartBannerTop);
    WC_OP(c, showAdmobSmartBannerBottom);
    WC_OP(c, hideAdmobTopBanner);
    WC_OP(c, hideAdmobBottomBanner);
    WC_OP(c, hideAdmobBottomLeftBanner);
    WC_OP(c, hideAdmobBottomRightBanner);
    WC_OP(c, hideAdmobCenterBanner);
    WC_OP(c, hideAdmobTopLeftBanner);
    WC_OP(c, hideAdmobTopRightBanner);
    WC_OP(c, hideAllAdmobBanners);
    WC_OP(c, showAdmobInterstitial);
    WC_OP(c, ShowAdmobRewardedInterstitial);
    WC_OP(c, LoadAppOpenAd);
    WC_OP(c, ShowAdmobAppOpenAd);
    WC_OP(c, ShowAdmobRewardVideoRewardInter);
    WC_OP(c, ShowAdmobRewardedVideoAd);
    // Delayed calls go through registered operations, so the scheduled private steps are
    // registered too.
    WC_OP(c, DelayInAppOpen);
    WC_OP(c, LoadVideoAD);
    WC_OP(c, loadAdmobRewardedInterstitial);
    describePool(c);
}

// The pointer is cleared with its manager, so a set pointer always names a live one.
AdsManager* AdsManager::live() {
    return instance;
}

// m_self is a lifetime token: callbacks hold weak references to it, and it expires when the
// manager's members are destroyed.
AdsManager::AdsManager() : m_self(std::make_shared<AdsManager*>(this)) {}

AdsManager::~AdsManager() {
    // A duplicate manager being destroyed must not unregister the first one, hence the comparison.
    if (instance == this) {
        instance = nullptr;
    }
}

// A second manager (the splash scene loaded again) removes itself and leaves the first alone.
void AdsManager::awake() {
    if (instance != nullptr && instance != this) {
        object().destroy();
    } else {
        instance = this;
    }
    // Without service settings the fields keep the values they already have.
    if (const auto& settings = engine::adServices().managerSettings) {
        admobBannerIds = settings->admobBannerIds;
        admobInterstitialIds = settings->admobInterstitialIds;
        admobRewardedInterstitialID = settings->admobRewardedInterstitialID;
        admobRewardedVideoID = settings->admobRewardedVideoID;
        appOpenAdID = settings->appOpenAdID;
        ShowTestAds = settings->ShowTestAds;
        showAppOpenAd = settings->showAppOpenAd;
        StopShowingAdsOnLowEndDevices = settings->StopShowingAdsOnLowEndDevices;
    }
    // Until these two lines run, both numbers are 0 and gated() is false, because 0 < 0 does not
    // hold.
    minRamSize = kMinRamSizeMB;
    deviceRam = static_cast<float>(engine::device().memoryMB());
    engine::scenes().dontDestroyOnLoad(object());
}

void AdsManager::traceCall(const char* op) {
    if (engine::tracing()) {
        engine::trace("ads", {{"op", op}});
    }
}

// A device with less memory than minRamSize never sees an ad while the switch is on.
bool AdsManager::gated() const {
    // The comparison is strict: a device with exactly minRamSize megabytes still gets ads.
    return StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize);
}

std::function<void()> AdsManager::guard(std::function<void()> fn) const {
    // Captures a weak reference, since a shared one would keep the token alive and the expiry test
    // would never fire. The wrapped function may therefore capture a raw `this`: it is not run
    // after the manager's end.
    std::weak_ptr<AdsManager*> self = m_self;
    return [self, fn = std::move(fn)] {
        if (!self.expired()) {
            fn();
        }
    };
}

void AdsManager::InitializeAdmob() {
    traceCall("InitializeAdmob");
    if (gated()) {
        return;
    }
    // Has to come before the SDK starts, as the loads begun on completion use these ids.
    checkForAdIds();
    engine::adsSdk().initialize(guard([this] { OnInitializationComp(); }));
}

// Empty identifiers get the ad network's test units; the lists keep their lengths.
void AdsManager::checkForAdIds() {
    // Fills the first entry alone; nextBannerUnit substitutes a test unit for later empty entries
    // when it reaches them.
    if (!admobBannerIds.empty() && admobBannerIds[0].empty()) {
        admobBannerIds[0] = kBannerFallback;
    }
    for (std::string& id : admobInterstitialIds) {
        if (id.empty()) {
            id = kInterstitialFallback;
        }
    }
    if (admobRewardedInterstitialID.empty()) {
        admobRewardedInterstitialID = kRewardedInterstitialFallback;
    }
    if (admobRewardedVideoID.empty()) {
        admobRewardedVideoID = kRewardedFallback;
    }
    if (appOpenAdID.empty()) {
        appOpenAdID = kAppOpenFallback;
    }
}

void AdsManager::OnInitializationComp() {
    // The loads are spread out: interstitials and the app-open ad start now, the rewarded ad after
    // 5 seconds and the rewarded interstitial after 6.
    invoke(&AdsManager::LoadVideoAD, 5);
    tryToLoadAllInterstitials();
    invoke(&AdsManager::loadAdmobRewardedInterstitial, 6);
    if (showAppOpenAd) {
        LoadAppOpenAd();
    }
}

void AdsManager::onApplicationPause(bool paused) {
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Drops an offer still pending from an earlier return, so two quick returns lead to one offer,
    // timed from the later one.
    cancelInvoke(&AdsManager::DelayInAppOpen);
    invoke(&AdsManager::DelayInAppOpen, kAppOpenOfferDelay);
}

// No offer while another full-screen ad is up, nor after a return caused by an ad's close.
void AdsManager::DelayInAppOpen() {
    // A resume with no pause before it finds wentToBackground false and offers nothing. The flag
    // is not cleared here; the close handlers of the rewarded and app-open ads do that. If such an
    // ad closes 0.05 seconds after the return, the check at 0.15 sees false and stays quiet.
    if (wentToBackground && showAppOpenAd && !isAdAlreadyShowing) {
        ShowAdmobAppOpenAd();
    }
}
