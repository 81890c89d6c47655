// The ads manager's rewarded interstitial, rewarded ad and app-open ad, and the rule that keeps
// every full-screen ad alive while it is on screen.

#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"

namespace {

constexpr const char* kRewardedInterstitialTestUnit = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kRewardedTestUnit = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kAppOpenTestUnit = "ca-app-pub-3940256099942544/9257395921";
constexpr double kRewardedInterstitialRetry = 1;

}  // namespace

bool AdsManager::canShow(engine::AdHandle ad) const {
    return ad != engine::kNoAd && engine::adsSdk().canShow(ad);
}

// A reload may come while the slot's ad is still on screen (the pool reloads 0.5 to 2.5 s after
// a show): that ad is destroyed when it closes, not under the player's eyes.
void AdsManager::releaseFullScreen(engine::AdHandle ad) {
    if (m_onScreen.count(ad) != 0) {
        m_destroyOnClose.insert(ad);
        return;
    }
    engine::adsSdk().destroy(ad);
}

void AdsManager::showFullScreen(engine::AdHandle ad, bool rewarded) {
    m_onScreen.insert(ad);
    if (rewarded) {
        engine::adsSdk().show(ad, [] {});
    } else {
        engine::adsSdk().show(ad);
    }
}

void AdsManager::leftScreen(engine::AdHandle ad) {
    m_onScreen.erase(ad);
    if (m_destroyOnClose.erase(ad) != 0) {
        engine::adsSdk().destroy(ad);
    }
}

void AdsManager::loadAdmobRewardedInterstitial() {
    if (gated()) {
        return;
    }
    if (rewardedInterstitialAD != engine::kNoAd) {
        releaseFullScreen(rewardedInterstitialAD);
        rewardedInterstitialAD = engine::kNoAd;
    }
    const std::string unit =
        ShowTestAds ? kRewardedInterstitialTestUnit : admobRewardedInterstitialID;
    std::weak_ptr<AdsManager*> self = m_self;
    engine::adsSdk().load(
        engine::AdFormat::RewardedInterstitial, unit, CreateAdRequest(),
        [self, this](engine::AdHandle ad, const std::optional<engine::AdError>& error) {
            if (self.expired() || error || ad == engine::kNoAd) {
                return;
            }
            rewardedInterstitialAD = ad;
            RegisterRewardedInterEventHandlers(ad);
        });
}

void AdsManager::RegisterRewardedInterEventHandlers(engine::AdHandle ad) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onImpression(ad, guard([this] { isAdAlreadyShowing = true; }));
    sdk.onClosed(ad, guard([this, ad] {
                     leftScreen(ad);
                     wentToBackground = false;
                     isAdAlreadyShowing = false;
                     loadAdmobRewardedInterstitial();
                 }));
}

bool AdsManager::checkIfAdmobRewardedInterstitialIsLoaded() {
    traceCall("checkIfAdmobRewardedInterstitialIsLoaded");
    if (gated()) {
        return false;
    }
    return canShow(rewardedInterstitialAD);
}

// The reward callback grants nothing in this game.
void AdsManager::ShowAdmobRewardedInterstitial() {
    traceCall("ShowAdmobRewardedInterstitial");
    if (gated()) {
        return;
    }
    if (!canShow(rewardedInterstitialAD)) {
        loadAdmobRewardedInterstitial();
        return;
    }
    showFullScreen(rewardedInterstitialAD, true);
}

void AdsManager::LoadVideoAD() {
    if (gated()) {
        return;
    }
    if (videoAD != engine::kNoAd) {
        releaseFullScreen(videoAD);
        videoAD = engine::kNoAd;
    }
    const std::string unit = ShowTestAds ? kRewardedTestUnit : admobRewardedVideoID;
    std::weak_ptr<AdsManager*> self = m_self;
    engine::adsSdk().load(
        engine::AdFormat::Rewarded, unit, CreateAdRequest(),
        [self, this](engine::AdHandle ad, const std::optional<engine::AdError>& error) {
            if (self.expired() || error || ad == engine::kNoAd) {
                return;
            }
            videoAD = ad;
            RegisterRewardedVideoEventHandlers(ad);
        });
}

void AdsManager::RegisterRewardedVideoEventHandlers(engine::AdHandle ad) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onImpression(ad, guard([this] { isAdAlreadyShowing = true; }));
    sdk.onClosed(ad, guard([this, ad] {
                     leftScreen(ad);
                     wentToBackground = false;
                     isAdAlreadyShowing = false;
                     LoadVideoAD();
                 }));
}

bool AdsManager::CheckIfAdmobRewardedVideoIsReady() {
    traceCall("CheckIfAdmobRewardedVideoIsReady");
    if (gated() || videoAD == engine::kNoAd) {
        return false;
    }
    if (canShow(videoAD)) {
        return true;
    }
    LoadVideoAD();
    return false;
}

void AdsManager::ShowAdmobRewardedVideoAd() {
    traceCall("ShowAdmobRewardedVideoAd");
    if (gated()) {
        return;
    }
    if (!canShow(videoAD)) {
        LoadVideoAD();
        return;
    }
    showFullScreen(videoAD, true);
}

bool AdsManager::CheckIfAdmobRewardVideoRewardInterIsLoaded() {
    traceCall("CheckIfAdmobRewardVideoRewardInterIsLoaded");
    if (gated()) {
        return false;
    }
    return canShow(videoAD) || checkIfAdmobRewardedInterstitialIsLoaded();
}

void AdsManager::ShowAdmobRewardVideoRewardInter() {
    traceCall("ShowAdmobRewardVideoRewardInter");
    if (gated()) {
        return;
    }
    if (canShow(videoAD)) {
        ShowAdmobRewardedVideoAd();
        return;
    }
    if (checkIfAdmobRewardedInterstitialIsLoaded()) {
        ShowAdmobRewardedInterstitial();
        LoadVideoAD();
        return;
    }
    LoadVideoAD();
    invoke("loadAdmobRewardedInterstitial", kRewardedInterstitialRetry);
}

// A failed load is logged; nothing retries until the next offer or close.
void AdsManager::LoadAppOpenAd() {
    traceCall("LoadAppOpenAd");
    if (gated()) {
        return;
    }
    if (thisAppOpenAd != engine::kNoAd) {
        releaseFullScreen(thisAppOpenAd);
        thisAppOpenAd = engine::kNoAd;
    }
    const std::string unit = ShowTestAds ? kAppOpenTestUnit : appOpenAdID;
    std::weak_ptr<AdsManager*> self = m_self;
    engine::adsSdk().load(
        engine::AdFormat::AppOpen, unit, CreateAdRequest(),
        [self, this](engine::AdHandle ad, const std::optional<engine::AdError>& error) {
            if (self.expired()) {
                return;
            }
            if (error || ad == engine::kNoAd) {
                engine::log().error("app open ad failed to load: " +
                                    (error ? error->message : std::string("no ad")));
                return;
            }
            thisAppOpenAd = ad;
            RegisterAppOpenEventHandlers(ad);
        });
}

// A closed or failed app-open ad is dropped without a destroy call.
void AdsManager::RegisterAppOpenEventHandlers(engine::AdHandle ad) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onImpression(ad, guard([this] { isShowingAppOpenAd = true; }));
    sdk.onClosed(ad, guard([this, ad] {
                     leftScreen(ad);
                     wentToBackground = false;
                     thisAppOpenAd = engine::kNoAd;
                     isShowingAppOpenAd = false;
                     LoadAppOpenAd();
                     ShowBannersForAppOpenAd();
                 }));
    auto failed = guard([this, ad] {
        leftScreen(ad);
        thisAppOpenAd = engine::kNoAd;
        isShowingAppOpenAd = false;
        ShowBannersForAppOpenAd();
    });
    sdk.onFailedToShow(ad, [failed](const engine::AdError&) { failed(); });
}

// An offer finding no ad ready only starts a load for the next return from the background.
void AdsManager::ShowAdmobAppOpenAd() {
    traceCall("ShowAdmobAppOpenAd");
    if (gated()) {
        return;
    }
    if (!canShow(thisAppOpenAd)) {
        LoadAppOpenAd();
    }
    if (canShow(thisAppOpenAd) && !isShowingAppOpenAd) {
        showFullScreen(thisAppOpenAd, false);
        HideBannersForAppOpenAd();
    }
}
