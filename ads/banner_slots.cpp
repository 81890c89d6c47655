/*
 * Holds the fixed tables that describe the banner slots and the manager's code that creates, shows
 * and hides them. A show request looks up its slot's size and position, then either builds and
 * loads a new view or reveals the loaded one. Load events come back later and find their slot by
 * view handle, setting its Loaded and Showing flags. Showing records which banners should be
 * visible; hiding by position clears it, while the app-open pair only reads it to hide banners and
 * bring the same ones back.
 */
#include "ads/banner_slots.hpp"

#include "ads/ads_manager.hpp"
#include "engine/access/ad_services.hpp"

namespace {

using S = BannerSlot;
using P = BannerPosition;
using Size = engine::AdBannerSize;

// bannerSlot() indexes this table with the enum value, so the rows must stay in BannerSlot order:
// RectangleTop has value 7 and must be the eighth row. A missing row would still compile and leave
// a zeroed entry at the end. The null showOp marks CustomWidthAdaptiveCentre, which no show
// operation passes to showBanner.
constexpr std::array<BannerSlotInfo, kBannerSlotCount> kSlots = {{
    {S::Top, "Top", "showAdMobBannerTop", Size::Standard320x50, P::Top},
    {S::Bottom, "Bottom", "showAdMobBannerBottom", Size::Standard320x50, P::Bottom},
    {S::TopLeft, "TopLeft", "showAdMobBannerTopLeft", Size::Standard320x50, P::TopLeft},
    {S::TopRight, "TopRight", "showAdMobBannerTopRight", Size::Standard320x50, P::TopRight},
    {S::BottomLeft, "BottomLeft", "showAdMobBannerBottomLeft", Size::Standard320x50, P::BottomLeft},
    {S::BottomRight, "BottomRight", "showAdMobBannerBottomRight", Size::Standard320x50,
     P::BottomRight},
    {S::Center, "Center", "showAdMobBannerCenter", Size::Standard320x50, P::Center},
    {S::RectangleTop, "RectangleTop", "showAdMobRectangleBannerTop", Size::MediumRectangle300x250,
     P::Top},
    {S::RectangleBottom, "RectangleBottom", "showAdMobRectangleBannerBottom",
     Size::MediumRectangle300x250, P::Bottom},
    {S::RectangleTopLeft, "RectangleTopLeft", "showAdMobRectangleBannerTopLeft",
     Size::MediumRectangle300x250, P::TopLeft},
    {S::RectangleTopRight, "RectangleTopRight", "showAdMobRectangleBannerTopRight",
     Size::MediumRectangle300x250, P::TopRight},
    {S::RectangleBottomLeft, "RectangleBottomLeft", "showAdMobRectangleBannerBottomLeft",
     Size::MediumRectangle300x250, P::BottomLeft},
    {S::RectangleBottomRight, "RectangleBottomRight", "showAdMobRectangleBannerBottomRight",
     Size::MediumRectangle300x250, P::BottomRight},
    {S::RectangleCenter, "RectangleCenter", "showAdMobRectangleBannerCenter",
     Size::MediumRectangle300x250, P::Center},
    {S::FullAdaptiveCentre, "FullAdaptiveCentre", "showAdmobAdpativeBannerCenter",
     Size::AdaptiveFullWidth, P::Center},
    {S::FullAdaptiveTop, "FullAdaptiveTop", "showAdmobAdpativeBannerTop", Size::AdaptiveFullWidth,
     P::Top},
    {S::FullAdaptiveBottom, "FullAdaptiveBottom", "showAdmobAdpativeBannerBottom",
     Size::AdaptiveFullWidth, P::Bottom},
    {S::CustomWidthAdaptiveCentre, "CustomWidthAdaptiveCentre", nullptr, Size::Adaptive500,
     P::Center},
    {S::CustomWidthAdaptiveTop, "CustomWidthAdaptiveTop", "showAdmobAdpativeBannerTopCustomWidth",
     Size::Adaptive500, P::Top},
    {S::CustomWidthAdaptiveTopLeft, "CustomWidthAdaptiveTopLeft",
     "showAdmobAdpativeBannerTopLeftCustomWidth", Size::Adaptive500, P::TopLeft},
    {S::CustomWidthAdaptiveTopRight, "CustomWidthAdaptiveTopRight",
     "showAdmobAdpativeBannerTopRightCustomWidth", Size::Adaptive500, P::TopRight},
    {S::CustomWidthAdaptiveBottom, "CustomWidthAdaptiveBottom",
     "showAdmobAdpativeBannerBottomCustomWidth", Size::Adaptive500, P::Bottom},
    {S::CustomWidthAdaptiveBottomLeft, "CustomWidthAdaptiveBottomLeft",
     "showAdmobAdpativeBannerBottomLeftCustomWidth", Size::Adaptive500, P::BottomLeft},
    {S::CustomWidthAdaptiveBottomRight, "CustomWidthAdaptiveBottomRight",
     "showAdmobAdpativeBannerBottomRightCustomWidth", Size::Adaptive500, P::BottomRight},
    {S::SmartTop, "SmartTop", "showAdmobSmartBannerTop", Size::AdaptiveFullWidth, P::Top},
    {S::SmartBottom, "SmartBottom", "showAdmobSmartBannerBottom", Size::AdaptiveFullWidth,
     P::Bottom},
}};

// Lists each of the 26 slots once. A slot left out would not be hidden behind an app-open ad, and
// the unfilled place at the end would become value 0, which is Top, visited twice.
constexpr std::array<BannerSlot, kBannerSlotCount> kAppOpenOrder = {
    S::Top,
    S::TopLeft,
    S::TopRight,
    S::Center,
    S::Bottom,
    S::BottomLeft,
    S::BottomRight,
    S::RectangleTop,
    S::RectangleTopLeft,
    S::RectangleTopRight,
    S::RectangleCenter,
    S::RectangleBottom,
    S::RectangleBottomLeft,
    S::RectangleBottomRight,
    S::FullAdaptiveTop,
    S::FullAdaptiveBottom,
    S::FullAdaptiveCentre,
    S::CustomWidthAdaptiveTop,
    S::CustomWidthAdaptiveTopLeft,
    S::CustomWidthAdaptiveTopRight,
    S::CustomWidthAdaptiveCentre,
    S::CustomWidthAdaptiveBottom,
    S::CustomWidthAdaptiveBottomLeft,
    S::CustomWidthAdaptiveBottomRight,
    S::SmartBottom,
    S::SmartTop,
};

// Serves test mode and also stands in for a missing or empty configured id.
constexpr const char* kBannerTestUnit = "ca-app-pub-3940256099942544/6300978111";

}  // namespace

const std::array<BannerSlotInfo, kBannerSlotCount>& bannerSlots() {
    return kSlots;
}

const BannerSlotInfo& bannerSlot(BannerSlot slot) {
    return kSlots[static_cast<size_t>(slot)];
}

// Groups the slots by screen position; the seven lists together cover all 26 slots once (5 + 5 + 3
// + 3 + 4 + 3 + 3). The positions repeat those in kSlots, so a slot moved there must move here
// too, or the wrong hide operation would act on it. The list is built on the first call and lives
// until the program ends, which keeps returned references valid.
const std::vector<BannerHideInfo>& bannerHides() {
    static const std::vector<BannerHideInfo> hides = {
        {P::Top,
         "hideAdmobTopBanner",
         {S::Top, S::RectangleTop, S::FullAdaptiveTop, S::CustomWidthAdaptiveTop, S::SmartTop}},
        {P::Bottom,
         "hideAdmobBottomBanner",
         {S::Bottom, S::RectangleBottom, S::FullAdaptiveBottom, S::CustomWidthAdaptiveBottom,
          S::SmartBottom}},
        {P::BottomLeft,
         "hideAdmobBottomLeftBanner",
         {S::BottomLeft, S::RectangleBottomLeft, S::CustomWidthAdaptiveBottomLeft}},
        {P::BottomRight,
         "hideAdmobBottomRightBanner",
         {S::BottomRight, S::RectangleBottomRight, S::CustomWidthAdaptiveBottomRight}},
        {P::Center,
         "hideAdmobCenterBanner",
         {S::Center, S::RectangleCenter, S::FullAdaptiveCentre, S::CustomWidthAdaptiveCentre}},
        {P::TopLeft,
         "hideAdmobTopLeftBanner",
         {S::TopLeft, S::RectangleTopLeft, S::CustomWidthAdaptiveTopLeft}},
        {P::TopRight,
         "hideAdmobTopRightBanner",
         {S::TopRight, S::RectangleTopRight, S::CustomWidthAdaptiveTopRight}},
    };
    return hides;
}

const BannerHideInfo& bannerHide(BannerPosition position) {
    for (const auto& hide : bannerHides()) {
        if (hide.position == position) {
            return hide;
        }
    }
    // A position without an entry yields the Top entry, so the returned reference is always bound
    // to a real one.
    return bannerHides().front();
}

const std::array<BannerSlot, kBannerSlotCount>& appOpenBannerOrder() {
    return kAppOpenOrder;
}

// A slot's banner is created on the first show and whenever the slot has no loaded banner;
// once loaded it is only shown and hidden.
void AdsManager::showBanner(BannerSlot slot) {
    const BannerSlotInfo& info = bannerSlot(slot);
    traceCall(info.showOp);
    if (gated()) {
        return;
    }
    size_t i = index(slot);
    // Loaded turns true in the load event, not here. A show while the first load is still pending
    // therefore takes this branch again: the pending view is destroyed and a new one is created
    // with the next unit in the rotation.
    if (!m_bannerViewLoaded[i]) {
        m_bannerView[i] = showAdmobBanner(m_bannerView[i], info.size, info.position);
    } else if (m_bannerView[i] != engine::kNoAd) {
        engine::adsSdk().showBanner(m_bannerView[i]);
        // Set by hand because revealing a loaded view starts no new load here; without it the
        // banner would not be hidden and restored around an app-open ad.
        m_bannerViewShowing[i] = true;
    }
}

// Hides every slot at the position; Loaded flags stay, nothing is destroyed.
void AdsManager::hidePosition(BannerPosition position) {
    const BannerHideInfo& hide = bannerHide(position);
    traceCall(hide.hideOp);
    for (BannerSlot slot : hide.slots) {
        size_t i = index(slot);
        if (m_bannerView[i] != engine::kNoAd) {
            engine::adsSdk().hideBanner(m_bannerView[i]);
        }
        // Cleared even for a slot without a view. This is also what keeps a banner hidden during
        // an app-open ad from coming back when that ad closes.
        m_bannerViewShowing[i] = false;
    }
}

void AdsManager::hideAllAdmobBanners() {
    traceCall("hideAllAdmobBanners");
    // Since the position lists cover every slot, this reaches all banners; each position is traced
    // as its own operation as well.
    for (const auto& hide : bannerHides()) {
        hidePosition(hide.position);
    }
}

engine::AdHandle AdsManager::showAdmobBanner(engine::AdHandle view, engine::AdBannerSize size,
                                             engine::AdScreenPosition position) {
    if (gated()) {
        return engine::kNoAd;
    }
    engine::AdsSdk& sdk = engine::adsSdk();
    if (view != engine::kNoAd) {
        // The old view goes first, so a slot never owns two. Events that still arrive for it match
        // no slot in changeBannerBools.
        sdk.destroyBanner(view);
    }
    engine::AdHandle created = sdk.createBanner(nextBannerUnit(), size, position);
    sdk.loadBanner(created, CreateAdRequest());
    // The handlers look the view up in m_bannerView, so an event takes effect only once showBanner
    // has stored the handle returned below.
    ListenToAdEvents(created);
    return created;
}

// One rotation through admobBannerIds shared by all slots; test mode leaves it where it is.
std::string AdsManager::nextBannerUnit() {
    if (ShowTestAds) {
        return kBannerTestUnit;
    }
    // With three ids the calls use entries 0, 1, 2 and then 0 again. An empty entry yields the
    // test unit but still uses up its turn. With an empty list, i is 0, the test unit is returned
    // and the index goes from 1 straight back to 0.
    size_t i = static_cast<size_t>(bannerInc);
    std::string unit = i < admobBannerIds.size() && !admobBannerIds[i].empty()
                           ? admobBannerIds[i]
                           : std::string(kBannerTestUnit);
    bannerInc = static_cast<int>(i + 1);
    if (static_cast<size_t>(bannerInc) >= admobBannerIds.size()) {
        bannerInc = 0;
    }
    return unit;
}

void AdsManager::ListenToAdEvents(engine::AdHandle view) {
    engine::AdsSdk& sdk = engine::adsSdk();
    sdk.onBannerLoaded(view, guard([this, view] { changeBannerBools(view, true); }));
    // guard() wraps functions without arguments, so the lambda below takes the SDK's error and
    // discards it. A failure clears both flags but leaves the handle in the slot; the next show
    // destroys that view and builds another.
    auto failed = guard([this, view] { changeBannerBools(view, false); });
    sdk.onBannerLoadFailed(view, [failed](const engine::AdError&) { failed(); });
}

// An event of a view that no slot holds any more (it was replaced) changes nothing.
void AdsManager::changeBannerBools(engine::AdHandle view, bool state) {
    // Slots without a banner can hold kNoAd too, so without this test such a value would match one
    // of them and set its flags.
    if (view == engine::kNoAd) {
        return;
    }
    for (size_t i = 0; i < kBannerSlotCount; ++i) {
        if (m_bannerView[i] == view) {
            m_bannerViewLoaded[i] = state;
            m_bannerViewShowing[i] = state;
            return;
        }
    }
}

// Only the banners meant to be on screen are hidden and brought back; no flag changes.
void AdsManager::HideBannersForAppOpenAd() {
    if (gated()) {
        return;
    }
    for (BannerSlot slot : appOpenBannerOrder()) {
        size_t i = index(slot);
        // Leaving Showing untouched makes it the memory of what to restore: with Top showing and
        // Bottom hidden earlier, Top is hidden here and shown again later, while Bottom stays
        // hidden both times.
        if (m_bannerView[i] != engine::kNoAd && m_bannerViewShowing[i]) {
            engine::adsSdk().hideBanner(m_bannerView[i]);
        }
    }
}

// Runs when the app-open ad closes and also when it fails to show, because the banners are hidden
// right after the show request, before its outcome is known. A banner whose load finished in the
// meantime has Showing set and is shown here too.
void AdsManager::ShowBannersForAppOpenAd() {
    if (gated()) {
        return;
    }
    for (BannerSlot slot : appOpenBannerOrder()) {
        size_t i = index(slot);
        if (m_bannerView[i] != engine::kNoAd && m_bannerViewShowing[i]) {
            engine::adsSdk().showBanner(m_bannerView[i]);
        }
    }
}
