// The ads manager's rewarded interstitial, rewarded ad and app-open ad, and the rule that keeps
// every full-screen ad alive while it is on screen.

#include "ads/ads_manager.hpp"
#include "engine/access/ad_services.hpp"
#include "engine/access/log.hpp"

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

// Loads for one slot may overlap: the ad a later load replaces is destroyed, not left behind.
void AdsManager::takeLoaded(engine::AdHandle& slot, engine::AdHandle ad) {
    if (slot != engine::kNoAd && slot != ad) {
        releaseFullScreen(slot);
    }
    slot = ad;
}

void AdsManager::showFullScreen(engine::AdHandle ad, bool rewarded) {
    m_onScreen.insert(ad);
    if (rewarded) {
        engine::adsSdk().show(ad, [] {});
    } else {
        engine::adsSdk().show(ad);
    }
}

// A show the network refuses (a frequency cap) never reached the screen. The pool and the
// rewarded formats have no handler of their own for it: the caller's flow goes on unchanged.
void AdsManager::watchShowFailure(engine::AdHandle ad) {
    auto failed = guard([this, ad] { leftScreen(ad); });
    engine::adsSdk().onFailedToShow(ad, [failed](const engine::AdError&) { failed(); });
}

void AdsManager::leftScreen(engine::AdHandle ad) {
    m_onScreen.erase(ad);
    if (m_destroyOnClose.erase(ad) != 0) {
        engine::adsSdk().destroy(ad);
    }
}

// Drops the ad `slot` holds and loads `unit` into it; `watch` registers the new ad's events.
// A failed load leaves the slot empty (and is logged where `logFailure` asks for it).
void AdsManager::reloadFullScreen(engine::AdHandle& slot, engine::AdFormat format,
                                  const std::string& unit,
                                  void (AdsManager::*watch)(engine::AdHandle), bool logFailure) {
    if (slot != engine::kNoAd) {
        releaseFullScreen(slot);
        slot = engine::kNoAd;
    }
    std::weak_ptr<AdsManager*> self = m_self;
    engine::adsSdk().load(
        format, unit, CreateAdRequest(),
        [self, this, &slot, watch, format, logFailure](
            engine::AdHandle ad, const std::optional<engine::AdError>& error) {
            if (self.expired()) {
                return;
            }
            if (error || ad == engine::kNoAd) {
                if (logFailure) {
                    engine::log().error(
                        std::string(engine::adFormatName(format)) +
                        " ad failed to load: " + (error ? error->message : std::string("no ad")));
                }
                return;
            }
            takeLoaded(slot, ad);
            (this->*watch)(ad);
        });
}

// A rewarded format's close frees the screen and loads the next ad with `reload`.
void AdsManager::watchRewarded(engine::AdHandle ad, void (AdsManager::*reload)()) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onImpression(ad, guard([this] { isAdAlreadyShowing = true; }));
    sdk.onClosed(ad, guard([this, ad, reload] {
                     leftScreen(ad);
                     wentToBackground = false;
                     isAdAlreadyShowing = false;
                     (this->*reload)();
                 }));
    watchShowFailure(ad);
}

void AdsManager::loadAdmobRewardedInterstitial() {
    if (gated()) {
        return;
    }
    reloadFullScreen(rewardedInterstitialAD, engine::AdFormat::RewardedInterstitial,
                     ShowTestAds ? kRewardedInterstitialTestUnit : admobRewardedInterstitialID,
                     &AdsManager::RegisterRewardedInterEventHandlers);
}

void AdsManager::RegisterRewardedInterEventHandlers(engine::AdHandle ad) {
    watchRewarded(ad, &AdsManager::loadAdmobRewardedInterstitial);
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
    reloadFullScreen(videoAD, engine::AdFormat::Rewarded,
                     ShowTestAds ? kRewardedTestUnit : admobRewardedVideoID,
                     &AdsManager::RegisterRewardedVideoEventHandlers);
}

void AdsManager::RegisterRewardedVideoEventHandlers(engine::AdHandle ad) {
    watchRewarded(ad, &AdsManager::LoadVideoAD);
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
    invoke(&AdsManager::loadAdmobRewardedInterstitial, kRewardedInterstitialRetry);
}

// A failed load is logged; nothing retries until the next offer or close.
void AdsManager::LoadAppOpenAd() {
    traceCall("LoadAppOpenAd");
    if (gated()) {
        return;
    }
    reloadFullScreen(thisAppOpenAd, engine::AdFormat::AppOpen,
                     ShowTestAds ? kAppOpenTestUnit : appOpenAdID,
                     &AdsManager::RegisterAppOpenEventHandlers, true);
}

// A closed or failed app-open ad is spent: it is destroyed as it is dropped.
void AdsManager::RegisterAppOpenEventHandlers(engine::AdHandle ad) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onImpression(ad, guard([this] { isShowingAppOpenAd = true; }));
    sdk.onClosed(ad, guard([this, ad] {
                     leftScreen(ad);
                     wentToBackground = false;
                     dropAppOpenAd(ad);
                     isShowingAppOpenAd = false;
                     LoadAppOpenAd();
                     ShowBannersForAppOpenAd();
                 }));
    auto failed = guard([this, ad] {
        leftScreen(ad);
        dropAppOpenAd(ad);
        isShowingAppOpenAd = false;
        ShowBannersForAppOpenAd();
    });
    sdk.onFailedToShow(ad, [failed](const engine::AdError&) { failed(); });
}

// A later load may already have replaced `ad` (and released it); only the held ad is dropped here.
void AdsManager::dropAppOpenAd(engine::AdHandle ad) {
    if (thisAppOpenAd == ad) {
        releaseFullScreen(ad);
        thisAppOpenAd = engine::kNoAd;
    }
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
