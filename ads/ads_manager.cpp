#include "ads/ads_manager.hpp"

#include "engine/engine.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/trace.hpp"

AdsManager* AdsManager::instance = nullptr;

void AdsManager::describe(engine::ClassBuilder<AdsManager>& c) {
    c.op("showAdMobBannerTop", &AdsManager::showAdMobBannerTop)
        .op("hideAdmobTopBanner", &AdsManager::hideAdmobTopBanner)
        .op("showAdMobBannerTopLeft", &AdsManager::showAdMobBannerTopLeft)
        .op("hideAdmobTopLeftBanner", &AdsManager::hideAdmobTopLeftBanner)
        .op("showAdMobBannerTopRight", &AdsManager::showAdMobBannerTopRight)
        .op("hideAdmobTopRightBanner", &AdsManager::hideAdmobTopRightBanner)
        .op("hideAdmobBottomLeftBanner", &AdsManager::hideAdmobBottomLeftBanner)
        .op("showAdMobRectangleBannerBottomLeft", &AdsManager::showAdMobRectangleBannerBottomLeft)
        .op("showAdmobInterstitial", &AdsManager::showAdmobInterstitial);
}

// The pointer is cleared with its manager, so a set pointer always names a live one.
AdsManager* AdsManager::live() {
    return instance;
}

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
    engine::scenes().dontDestroyOnLoad(object());
}

void AdsManager::traceCall(const char* op) {
    if (engine::tracing()) {
        engine::trace("ads", {{"op", op}});
    }
}

void AdsManager::showAdMobBannerTop() {
    traceCall("showAdMobBannerTop");
}
void AdsManager::hideAdmobTopBanner() {
    traceCall("hideAdmobTopBanner");
}
void AdsManager::showAdMobBannerTopLeft() {
    traceCall("showAdMobBannerTopLeft");
}
void AdsManager::hideAdmobTopLeftBanner() {
    traceCall("hideAdmobTopLeftBanner");
}
void AdsManager::showAdMobBannerTopRight() {
    traceCall("showAdMobBannerTopRight");
}
void AdsManager::hideAdmobTopRightBanner() {
    traceCall("hideAdmobTopRightBanner");
}
void AdsManager::hideAdmobBottomLeftBanner() {
    traceCall("hideAdmobBottomLeftBanner");
}
void AdsManager::showAdMobRectangleBannerBottomLeft() {
    traceCall("showAdMobRectangleBannerBottomLeft");
}
void AdsManager::showAdmobInterstitial() {
    traceCall("showAdmobInterstitial");
}
