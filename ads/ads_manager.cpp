#include "ads/ads_manager.hpp"

#include "engine/engine.hpp"
#include "engine/memory_tiers.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/trace.hpp"

AdsManager* AdsManager::instance = nullptr;

namespace {

constexpr int kMinRamSizeMB = engine::kSmallDeviceMemoryMB;
constexpr double kAppOpenOfferDelay = 0.15;

constexpr const char* kBannerFallback = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kInterstitialFallback = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kRewardedInterstitialFallback = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kRewardedFallback = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kAppOpenFallback = "ca-app-pub-3940256099942544/3419835294";

}  // namespace

void AdsManager::describe(engine::ClassBuilder<AdsManager>& c) {
    c.op("InitializeAdmob", &AdsManager::InitializeAdmob)
        .op("showAdMobBannerTop", &AdsManager::showAdMobBannerTop)
        .op("showAdMobBannerBottom", &AdsManager::showAdMobBannerBottom)
        .op("showAdMobBannerTopLeft", &AdsManager::showAdMobBannerTopLeft)
        .op("showAdMobBannerTopRight", &AdsManager::showAdMobBannerTopRight)
        .op("showAdMobBannerBottomLeft", &AdsManager::showAdMobBannerBottomLeft)
        .op("showAdMobBannerBottomRight", &AdsManager::showAdMobBannerBottomRight)
        .op("showAdMobBannerCenter", &AdsManager::showAdMobBannerCenter)
        .op("showAdMobRectangleBannerTop", &AdsManager::showAdMobRectangleBannerTop)
        .op("showAdMobRectangleBannerBottom", &AdsManager::showAdMobRectangleBannerBottom)
        .op("showAdMobRectangleBannerTopLeft", &AdsManager::showAdMobRectangleBannerTopLeft)
        .op("showAdMobRectangleBannerTopRight", &AdsManager::showAdMobRectangleBannerTopRight)
        .op("showAdMobRectangleBannerBottomLeft", &AdsManager::showAdMobRectangleBannerBottomLeft)
        .op("showAdMobRectangleBannerBottomRight", &AdsManager::showAdMobRectangleBannerBottomRight)
        .op("showAdMobRectangleBannerCenter", &AdsManager::showAdMobRectangleBannerCenter)
        .op("showAdmobAdpativeBannerCenter", &AdsManager::showAdmobAdpativeBannerCenter)
        .op("showAdmobAdpativeBannerTop", &AdsManager::showAdmobAdpativeBannerTop)
        .op("showAdmobAdpativeBannerBottom", &AdsManager::showAdmobAdpativeBannerBottom)
        .op("showAdmobAdpativeBannerTopCustomWidth",
            &AdsManager::showAdmobAdpativeBannerTopCustomWidth)
        .op("showAdmobAdpativeBannerTopLeftCustomWidth",
            &AdsManager::showAdmobAdpativeBannerTopLeftCustomWidth)
        .op("showAdmobAdpativeBannerTopRightCustomWidth",
            &AdsManager::showAdmobAdpativeBannerTopRightCustomWidth)
        .op("showAdmobAdpativeBannerBottomCustomWidth",
            &AdsManager::showAdmobAdpativeBannerBottomCustomWidth)
        .op("showAdmobAdpativeBannerBottomLeftCustomWidth",
            &AdsManager::showAdmobAdpativeBannerBottomLeftCustomWidth)
        .op("showAdmobAdpativeBannerBottomRightCustomWidth",
            &AdsManager::showAdmobAdpativeBannerBottomRightCustomWidth)
        .op("showAdmobSmartBannerTop", &AdsManager::showAdmobSmartBannerTop)
        .op("showAdmobSmartBannerBottom", &AdsManager::showAdmobSmartBannerBottom)
        .op("hideAdmobTopBanner", &AdsManager::hideAdmobTopBanner)
        .op("hideAdmobBottomBanner", &AdsManager::hideAdmobBottomBanner)
        .op("hideAdmobBottomLeftBanner", &AdsManager::hideAdmobBottomLeftBanner)
        .op("hideAdmobBottomRightBanner", &AdsManager::hideAdmobBottomRightBanner)
        .op("hideAdmobCenterBanner", &AdsManager::hideAdmobCenterBanner)
        .op("hideAdmobTopLeftBanner", &AdsManager::hideAdmobTopLeftBanner)
        .op("hideAdmobTopRightBanner", &AdsManager::hideAdmobTopRightBanner)
        .op("hideAllAdmobBanners", &AdsManager::hideAllAdmobBanners)
        .op("showAdmobInterstitial", &AdsManager::showAdmobInterstitial)
        .op("ShowAdmobRewardedInterstitial", &AdsManager::ShowAdmobRewardedInterstitial)
        .op("LoadAppOpenAd", &AdsManager::LoadAppOpenAd)
        .op("ShowAdmobAppOpenAd", &AdsManager::ShowAdmobAppOpenAd)
        .op("ShowAdmobRewardVideoRewardInter", &AdsManager::ShowAdmobRewardVideoRewardInter)
        .op("ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd)
        // Delayed calls go by name, so the scheduled private steps are registered too.
        .op("DelayInAppOpen", &AdsManager::DelayInAppOpen)
        .op("LoadVideoAD", &AdsManager::LoadVideoAD)
        .op("loadAdmobRewardedInterstitial", &AdsManager::loadAdmobRewardedInterstitial);
    describePool(c);
}

// The pointer is cleared with its manager, so a set pointer always names a live one.
AdsManager* AdsManager::live() {
    return instance;
}

AdsManager::AdsManager() : m_self(std::make_shared<AdsManager*>(this)) {}

AdsManager::~AdsManager() {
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
    return StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize);
}

std::function<void()> AdsManager::guard(std::function<void()> fn) const {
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
    checkForAdIds();
    engine::adsSdk().initialize(guard([this] { OnInitializationComp(); }));
}

// Empty identifiers get the ad network's test units; the lists keep their lengths.
void AdsManager::checkForAdIds() {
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
    invoke("LoadVideoAD", 5);
    tryToLoadAllInterstitials();
    invoke("loadAdmobRewardedInterstitial", 6);
    if (showAppOpenAd) {
        LoadAppOpenAd();
    }
}

void AdsManager::onApplicationPause(bool paused) {
    if (paused) {
        wentToBackground = true;
        return;
    }
    cancelInvoke("DelayInAppOpen");
    invoke("DelayInAppOpen", kAppOpenOfferDelay);
}

// No offer while another full-screen ad is up, nor after a return caused by an ad's close.
void AdsManager::DelayInAppOpen() {
    if (wentToBackground && showAppOpenAd && !isAdAlreadyShowing) {
        ShowAdmobAppOpenAd();
    }
}
