#pragma once
// The game's advertising component. One manager lives on an object of its own that survives
// every scene load; screens reach it only through AdsManager::live(), which is null when there
// is no manager. For now each operation only records its call in the trace.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"

class AdsManager : public engine::Behaviour {
  public:
    WC_CLASS(AdsManager);
    static void describe(engine::ClassBuilder<AdsManager>& c);

    // The registered manager; null until the first manager wakes and after it is destroyed.
    static AdsManager* instance;
    // The registered manager if it exists, else null: every caller checks this before a call.
    static AdsManager* live();

    ~AdsManager() override;
    void awake() override;

    // Banners, by screen position.
    void showAdMobBannerTop();
    void hideAdmobTopBanner();
    void showAdMobBannerTopLeft();
    void hideAdmobTopLeftBanner();
    void showAdMobBannerTopRight();
    void hideAdmobTopRightBanner();
    void hideAdmobBottomLeftBanner();
    void showAdMobRectangleBannerBottomLeft();
    // Full-screen.
    void showAdmobInterstitial();

  private:
    static void traceCall(const char* op);
};
