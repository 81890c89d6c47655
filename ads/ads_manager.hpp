#pragma once
// The game's advertising component. One manager lives on an object of its own that survives
// every scene load; screens reach it only through AdsManager::live(), which is null when there
// is no manager. It owns every ad of the mobile ads SDK it creates: 26 banner slots, a pool of
// five interstitials, a rewarded interstitial, a rewarded ad and an app-open ad. The ad service
// is started by UmpManager once consent allows it; banners never wait for it.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/banner_slots.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/sdk/ads_sdk.hpp"
#include "engine/session.hpp"

class AdsManager : public engine::Behaviour {
  public:
    WC_CLASS(AdsManager);
    static void describe(engine::ClassBuilder<AdsManager>& c);

    static constexpr int kPoolSize = 5;

    // The registered manager, kept in the run's session; null until the first manager wakes and
    // after it is destroyed.
    static inline engine::SessionSingleton<AdsManager> instance;
    // The registered manager if it exists, else null: every caller checks this before a call.
    static AdsManager* live();

    AdsManager();
    ~AdsManager() override;
    void awake() override;
    void onApplicationPause(bool paused) override;

    // Start-up, called by UmpManager once consent allows ads.
    void InitializeAdmob();

    // Banners: one show operation per slot, one hide operation per screen position.
    void showAdMobBannerTop() { showBanner(BannerSlot::Top); }
    void showAdMobBannerBottom() { showBanner(BannerSlot::Bottom); }
    void showAdMobBannerTopLeft() { showBanner(BannerSlot::TopLeft); }
    void showAdMobBannerTopRight() { showBanner(BannerSlot::TopRight); }
    void showAdMobBannerBottomLeft() { showBanner(BannerSlot::BottomLeft); }
    void showAdMobBannerBottomRight() { showBanner(BannerSlot::BottomRight); }
    void showAdMobBannerCenter() { showBanner(BannerSlot::Center); }
    void showAdMobRectangleBannerTop() { showBanner(BannerSlot::RectangleTop); }
    void showAdMobRectangleBannerBottom() { showBanner(BannerSlot::RectangleBottom); }
    void showAdMobRectangleBannerTopLeft() { showBanner(BannerSlot::RectangleTopLeft); }
    void showAdMobRectangleBannerTopRight() { showBanner(BannerSlot::RectangleTopRight); }
    void showAdMobRectangleBannerBottomLeft() { showBanner(BannerSlot::RectangleBottomLeft); }
    void showAdMobRectangleBannerBottomRight() { showBanner(BannerSlot::RectangleBottomRight); }
    void showAdMobRectangleBannerCenter() { showBanner(BannerSlot::RectangleCenter); }
    void showAdmobAdpativeBannerCenter() { showBanner(BannerSlot::FullAdaptiveCentre); }
    void showAdmobAdpativeBannerTop() { showBanner(BannerSlot::FullAdaptiveTop); }
    void showAdmobAdpativeBannerBottom() { showBanner(BannerSlot::FullAdaptiveBottom); }
    void showAdmobAdpativeBannerTopCustomWidth() { showBanner(BannerSlot::CustomWidthAdaptiveTop); }
    void showAdmobAdpativeBannerTopLeftCustomWidth() {
        showBanner(BannerSlot::CustomWidthAdaptiveTopLeft);
    }
    void showAdmobAdpativeBannerTopRightCustomWidth() {
        showBanner(BannerSlot::CustomWidthAdaptiveTopRight);
    }
    void showAdmobAdpativeBannerBottomCustomWidth() {
        showBanner(BannerSlot::CustomWidthAdaptiveBottom);
    }
    void showAdmobAdpativeBannerBottomLeftCustomWidth() {
        showBanner(BannerSlot::CustomWidthAdaptiveBottomLeft);
    }
    void showAdmobAdpativeBannerBottomRightCustomWidth() {
        showBanner(BannerSlot::CustomWidthAdaptiveBottomRight);
    }
    void showAdmobSmartBannerTop() { showBanner(BannerSlot::SmartTop); }
    void showAdmobSmartBannerBottom() { showBanner(BannerSlot::SmartBottom); }

    void hideAdmobTopBanner() { hidePosition(BannerPosition::Top); }
    void hideAdmobBottomBanner() { hidePosition(BannerPosition::Bottom); }
    void hideAdmobBottomLeftBanner() { hidePosition(BannerPosition::BottomLeft); }
    void hideAdmobBottomRightBanner() { hidePosition(BannerPosition::BottomRight); }
    void hideAdmobCenterBanner() { hidePosition(BannerPosition::Center); }
    void hideAdmobTopLeftBanner() { hidePosition(BannerPosition::TopLeft); }
    void hideAdmobTopRightBanner() { hidePosition(BannerPosition::TopRight); }
    void hideAllAdmobBanners();

    // Full-screen formats.
    void showAdmobInterstitial();
    bool checkIfAdmobRewardedInterstitialIsLoaded();
    void ShowAdmobRewardedInterstitial();
    void LoadAppOpenAd();
    void ShowAdmobAppOpenAd();
    bool CheckIfAdmobRewardVideoRewardInterIsLoaded();
    void ShowAdmobRewardVideoRewardInter();
    void ShowAdmobRewardedVideoAd();
    bool CheckIfAdmobRewardedVideoIsReady();

    // Read-only views of the state, for tests and tools.
    engine::AdHandle bannerView(BannerSlot slot) const { return m_bannerView[index(slot)]; }
    bool bannerViewLoaded(BannerSlot slot) const { return m_bannerViewLoaded[index(slot)]; }
    bool bannerViewShowing(BannerSlot slot) const { return m_bannerViewShowing[index(slot)]; }
    engine::AdHandle interstitialAd(int slot) const { return m_interstitialAd.at(slot); }
    engine::AdHandle rewardedInterstitial() const { return rewardedInterstitialAD; }
    engine::AdHandle rewardedVideo() const { return videoAD; }
    engine::AdHandle appOpenAd() const { return thisAppOpenAd; }
    bool adAlreadyShowing() const { return isAdAlreadyShowing; }
    bool showingAppOpenAd() const { return isShowingAppOpenAd; }
    bool wentToBackgroundFlag() const { return wentToBackground; }
    int bannerIndex() const { return bannerInc; }
    float deviceRamMB() const { return deviceRam; }
    const std::vector<std::string>& bannerIds() const { return admobBannerIds; }
    const std::vector<std::string>& interstitialIds() const { return admobInterstitialIds; }
    const std::string& appOpenId() const { return appOpenAdID; }

  private:
    // Banner slots, one block each of views, Loaded flags and Showing flags, in slot order.
    std::array<engine::AdHandle, kBannerSlotCount> m_bannerView{};
    std::array<bool, kBannerSlotCount> m_bannerViewLoaded{};
    std::array<bool, kBannerSlotCount> m_bannerViewShowing{};
    // The interstitial pool: interstitialAd0 … interstitialAd4.
    std::array<engine::AdHandle, kPoolSize> m_interstitialAd{};
    engine::AdHandle rewardedInterstitialAD = engine::kNoAd;
    engine::AdHandle videoAD = engine::kNoAd;
    engine::AdHandle thisAppOpenAd = engine::kNoAd;

  public:
    WC_FIELD(bool, showAppOpenAd) = true;
    WC_FIELD(bool, StopShowingAdsOnLowEndDevices) = true;
    WC_FIELD(std::vector<std::string>, admobBannerIds);
    WC_FIELD(std::vector<std::string>, admobInterstitialIds);
    WC_FIELD(std::string, admobRewardedInterstitialID);
    WC_FIELD(std::string, admobRewardedVideoID);
    WC_FIELD(std::string, appOpenAdID);
    WC_FIELD(bool, ShowTestAds) = true;

  private:
    int minRamSize = 0;
    bool isAdAlreadyShowing = false;
    float deviceRam = 0;
    bool wentToBackground = false;
    int bannerInc = 0;
    bool isShowingAppOpenAd = false;

    static size_t index(BannerSlot slot) { return static_cast<size_t>(slot); }
    static void traceCall(const char* op);
    bool gated() const;
    // Wraps an SDK callback so that it does nothing once this manager is gone.
    std::function<void()> guard(std::function<void()> fn) const;

    // Start-up and the app-open offer (ads_manager.cpp).
    void checkForAdIds();
    void OnInitializationComp();
    engine::AdRequest CreateAdRequest() const { return {}; }
    void DelayInAppOpen();

    // Banners (banner_slots.cpp).
    void showBanner(BannerSlot slot);
    void hidePosition(BannerPosition position);
    engine::AdHandle showAdmobBanner(engine::AdHandle view, engine::AdBannerSize size,
                                     engine::AdScreenPosition position);
    std::string nextBannerUnit();
    void ListenToAdEvents(engine::AdHandle view);
    void changeBannerBools(engine::AdHandle view, bool state);
    void HideBannersForAppOpenAd();
    void ShowBannersForAppOpenAd();

    // The interstitial pool (interstitial_pool.cpp).
    void tryToLoadAllInterstitials();
    void loadAdMobInterstital(int slot);
    void loadInterstitialAdCustom(int slot, const std::string& unitId);
    void RegisterInterEvents(int slot, engine::AdHandle ad);
    bool showAdmobInter(int slot);
    template <int Slot>
    void loadAdMobInterstitalSlot() {
        loadAdMobInterstital(Slot);
    }
    static void describePool(engine::ClassBuilder<AdsManager>& c);

    // Rewarded, rewarded interstitial and app-open formats (full_screen_ads.cpp).
    void loadAdmobRewardedInterstitial();
    void RegisterRewardedInterEventHandlers(engine::AdHandle ad);
    void LoadVideoAD();
    void RegisterRewardedVideoEventHandlers(engine::AdHandle ad);
    void RegisterAppOpenEventHandlers(engine::AdHandle ad);
    bool canShow(engine::AdHandle ad) const;

    // An ad on screen is never destroyed: its destroy waits for its close.
    void releaseFullScreen(engine::AdHandle ad);
    void reloadFullScreen(engine::AdHandle& slot, engine::AdFormat format, const std::string& unit,
                          void (AdsManager::*watch)(engine::AdHandle), bool logFailure = false);
    void watchRewarded(engine::AdHandle ad, void (AdsManager::*reload)());
    void takeLoaded(engine::AdHandle& slot, engine::AdHandle ad);
    void dropAppOpenAd(engine::AdHandle ad);
    void showFullScreen(engine::AdHandle ad, bool rewarded);
    void leftScreen(engine::AdHandle ad);
    void watchShowFailure(engine::AdHandle ad);
    std::set<engine::AdHandle> m_onScreen;
    std::set<engine::AdHandle> m_destroyOnClose;

    std::shared_ptr<AdsManager*> m_self;
};
