// The ads manager's pool of five interstitials: slot n takes entry n of admobInterstitialIds,
// and the first ready slot is shown when a screen asks for an interstitial.

#include <array>

#include "ads/ads_manager.hpp"
#include "engine/access/ad_services.hpp"

namespace {

constexpr const char* kInterstitialTestUnit = "ca-app-pub-3940256099942544/1033173712";

// The names of the pool's delayed loads: slot n loads 0.5 × (n + 1) s after the request.
constexpr std::array<const char*, AdsManager::kPoolSize> kLoadOps = {
    "loadAdMobInterstital0", "loadAdMobInterstital1", "loadAdMobInterstital2",
    "loadAdMobInterstital3", "loadAdMobInterstital4"};
constexpr double kLoadSpacing = 0.5;

}  // namespace

void AdsManager::describePool(engine::ClassBuilder<AdsManager>& c) {
    c.op(kLoadOps[0], &AdsManager::loadAdMobInterstitalSlot<0>)
        .op(kLoadOps[1], &AdsManager::loadAdMobInterstitalSlot<1>)
        .op(kLoadOps[2], &AdsManager::loadAdMobInterstitalSlot<2>)
        .op(kLoadOps[3], &AdsManager::loadAdMobInterstitalSlot<3>)
        .op(kLoadOps[4], &AdsManager::loadAdMobInterstitalSlot<4>);
}

// Earlier pending loads stay: every call adds five more, and the later of two loads for a slot
// replaces (and destroys) the earlier one's ad.
void AdsManager::tryToLoadAllInterstitials() {
    static constexpr std::array<void (AdsManager::*)(), kPoolSize> kLoads = {
        &AdsManager::loadAdMobInterstitalSlot<0>, &AdsManager::loadAdMobInterstitalSlot<1>,
        &AdsManager::loadAdMobInterstitalSlot<2>, &AdsManager::loadAdMobInterstitalSlot<3>,
        &AdsManager::loadAdMobInterstitalSlot<4>};
    for (int slot = 0; slot < kPoolSize; ++slot) {
        invoke(kLoads[slot], kLoadSpacing * (slot + 1));
    }
}

// A ready ad that was never shown is discarded too.
void AdsManager::loadAdMobInterstital(int slot) {
    if (gated()) {
        return;
    }
    engine::AdHandle& ad = m_interstitialAd[slot];
    if (ad != engine::kNoAd) {
        releaseFullScreen(ad);
        ad = engine::kNoAd;
    }
    if (ShowTestAds) {
        loadInterstitialAdCustom(slot, kInterstitialTestUnit);
        return;
    }
    if (admobInterstitialIds.size() > static_cast<size_t>(slot)) {
        loadInterstitialAdCustom(slot, admobInterstitialIds[slot]);
    }
}

// A failed load leaves the slot empty: no log, no retry.
void AdsManager::loadInterstitialAdCustom(int slot, const std::string& unitId) {
    std::weak_ptr<AdsManager*> self = m_self;
    engine::adsSdk().load(
        engine::AdFormat::Interstitial, unitId, CreateAdRequest(),
        [self, this, slot](engine::AdHandle ad, const std::optional<engine::AdError>& error) {
            if (self.expired() || error || ad == engine::kNoAd) {
                return;
            }
            takeLoaded(m_interstitialAd[slot], ad);
            RegisterInterEvents(slot, ad);
        });
}

void AdsManager::RegisterInterEvents(int slot, engine::AdHandle ad) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onImpression(ad, guard([this] { isAdAlreadyShowing = true; }));
    sdk.onClosed(ad, guard([this, slot, ad] {
                     leftScreen(ad);
                     wentToBackground = false;
                     loadAdMobInterstital(slot);
                     isAdAlreadyShowing = false;
                 }));
    watchShowFailure(ad);
}

void AdsManager::showAdmobInterstitial() {
    traceCall("showAdmobInterstitial");
    if (gated()) {
        return;
    }
    for (int slot = 0; slot < kPoolSize; ++slot) {
        if (showAdmobInter(slot)) {
            return;
        }
    }
    tryToLoadAllInterstitials();
}

bool AdsManager::showAdmobInter(int slot) {
    engine::AdHandle ad = m_interstitialAd[slot];
    if (ad == engine::kNoAd || !canShow(ad)) {
        return false;
    }
    showFullScreen(ad, false);
    tryToLoadAllInterstitials();
    return true;
}
