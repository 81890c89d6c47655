#include "engine/services/memory_tiers.hpp"

#include <array>

namespace engine {

MemoryTier memoryTierOf(int megabytes) {
    if (megabytes < kSmallDeviceMemoryMB) {
        return MemoryTier::Below2048;
    }
    if (megabytes == kSmallDeviceMemoryMB) {
        return MemoryTier::At2048;
    }
    if (megabytes < kLargeDeviceMemoryMB) {
        return MemoryTier::Between;
    }
    if (megabytes == kLargeDeviceMemoryMB) {
        return MemoryTier::At3072;
    }
    return MemoryTier::Above3072;
}

namespace {

// Rows in the order of MemoryTier. At exactly 3072 MB the main menu leaves the engine's settings
// alone, Qualityadjusting and the day preset count the device as small, the thunder preset as
// large.
const std::array<TierSettings, 5> kTiers{{
    {100, 110, false, 0, std::nullopt, false, false},
    {100, 110, false, 0, std::nullopt, false, false},
    {150, 110, false, 0, std::nullopt, false, false},
    {150, 110, false, std::nullopt, std::nullopt, false, true},
    {150, 200, true, 1, 90, true, true},
}};

}  // namespace

const TierSettings& tierSettings(MemoryTier tier) {
    return kTiers.at(static_cast<size_t>(tier));
}

}  // namespace engine
