#pragma once
// Game time, kept in integer microseconds so that long chains of waits add up exactly.

#include <cstdint>

namespace engine {

using Micros = int64_t;

constexpr Micros toMicros(double seconds) {
    return static_cast<Micros>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr double toSeconds(Micros micros) {
    return static_cast<double>(micros) / 1e6;
}

}  // namespace engine
