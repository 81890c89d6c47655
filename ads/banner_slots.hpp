#pragma once
// The ads manager's 26 banner slots: each is one banner size at one screen position, shown by
// one operation and hidden with every other slot at its position.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/sdk/ad_display.hpp"

// In the order the manager declares its slot fields.
enum class BannerSlot {
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Center,
    RectangleTop,
    RectangleBottom,
    RectangleTopLeft,
    RectangleTopRight,
    RectangleBottomLeft,
    RectangleBottomRight,
    RectangleCenter,
    FullAdaptiveCentre,
    FullAdaptiveTop,
    FullAdaptiveBottom,
    CustomWidthAdaptiveCentre,
    CustomWidthAdaptiveTop,
    CustomWidthAdaptiveTopLeft,
    CustomWidthAdaptiveTopRight,
    CustomWidthAdaptiveBottom,
    CustomWidthAdaptiveBottomLeft,
    CustomWidthAdaptiveBottomRight,
    SmartTop,
    SmartBottom,
};
inline constexpr size_t kBannerSlotCount = 26;

using BannerPosition = engine::AdScreenPosition;

struct BannerSlotInfo {
    BannerSlot slot;
    const char* name;    // bannerView + name is the slot's view field
    const char* showOp;  // null: no operation fills the slot
    engine::AdBannerSize size;
    BannerPosition position;
};

struct BannerHideInfo {
    BannerPosition position;
    const char* hideOp;
    std::vector<BannerSlot> slots;  // hidden in this order
};

// Indexed by BannerSlot.
const std::array<BannerSlotInfo, kBannerSlotCount>& bannerSlots();
const BannerSlotInfo& bannerSlot(BannerSlot slot);
// In the order hideAllAdmobBanners calls them.
const std::vector<BannerHideInfo>& bannerHides();
const BannerHideInfo& bannerHide(BannerPosition position);
// The order in which banners are hidden and restored around an app-open ad.
const std::array<BannerSlot, kBannerSlotCount>& appOpenBannerOrder();
