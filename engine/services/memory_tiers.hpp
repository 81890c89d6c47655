#pragma once
// The device tiers: the game's memory rules split the devices at 2048 and 3072 MB, and each
// rule falls on its own side of a boundary, so a size is sorted once into the five bands below
// and every rule reads its band's row of one table.

#include <optional>

namespace engine {

constexpr int kLargeDeviceMemoryMB = 3072;
constexpr int kSmallDeviceMemoryMB = 2048;

enum class MemoryTier {
    Below2048,  // under kSmallDeviceMemoryMB
    At2048,     // exactly kSmallDeviceMemoryMB
    Between,    // 2049 to 3071 MB
    At3072,     // exactly kLargeDeviceMemoryMB
    Above3072,
};

MemoryTier memoryTierOf(int megabytes);

// What each tier gets, for every behaviour that scales with the device.
struct TierSettings {
    float camfarFarClip;           // camfar's view distance
    float adjustedFarClip;         // Qualityadjusting's view distance
    bool levelTraffic;             // Qualityadjusting: the current level's traffic shown
    std::optional<int> quality;    // the main menu's quality level; none leaves it alone
    std::optional<int> frameRate;  // the main menu's target frame rate; none leaves it alone
    bool brightDaylight;           // the day preset's light colour and soft shadows (else none)
    bool thunderWind;              // the thunder preset's wind
};

const TierSettings& tierSettings(MemoryTier tier);

}  // namespace engine
