#pragma once
// Times each frame of a runtime and splits it into the physics phase and the rest (the logic),
// and counts the allocations it makes; reports medians, 99th percentiles and the mean
// allocation count as benchmark counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/runtime.hpp"

namespace bench {

class FrameProbe {
  public:
    using Clock = std::chrono::steady_clock;

    // Adds the systems `install` adds (app::installSystems in the game) between two marks, so
    // that the span from the first mark to the second is the whole physics phase.
    void install(runtime::Runtime& rt, const std::function<void(runtime::Runtime&)>& install);

    // Runs one frame and records it.
    void step(runtime::Runtime& rt);
    void clear() { m_samples.clear(); }
    size_t frames() const { return m_samples.size(); }
    void report(benchmark::State& state) const;

  private:
    struct Sample {
        double frameUs = 0;
        double physicsUs = 0;
        uint64_t allocations = 0;
    };
    std::vector<Sample> m_samples;
    Clock::time_point m_physicsBegin;
    Clock::time_point m_physicsEnd;
};

}  // namespace bench
