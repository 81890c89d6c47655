/*
 * Measures frames by bracketing the runtime's physics phase with two marker systems. Each mark
 * writes the time into a field of the probe; a step then reads both fields, together with the
 * clock and the allocation counter around the whole frame, and stores one sample. The report turns
 * the samples into counters. The marks must be installed before frames are recorded.
 */
#include "bench/frame_probe.hpp"

#include <algorithm>
#include <memory>

#include "bench/alloc_counter.hpp"

namespace bench {

namespace {

// Notes the wall time at which the runtime reaches it in the physics phase.
class PhaseMark : public runtime::System {
  public:
    // The pointer leads into the FrameProbe, which must therefore outlive the runtime that owns
    // this system.
    explicit PhaseMark(FrameProbe::Clock::time_point* at) : m_at(at) {}
    void physics(runtime::World& /*rt*/, engine::Micros /*delta*/) override {
        *m_at = FrameProbe::Clock::now();
    }

  private:
    FrameProbe::Clock::time_point* m_at;
};

double micros(FrameProbe::Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Nearest-rank percentile of `values`, which it sorts.
double percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // For p 50 and four values the index is 2, the third smallest. The clamp below matters at p
    // 100, where the index would equal the size.
    auto rank = static_cast<size_t>(p / 100 * static_cast<double>(values.size()));
    return values[std::min(rank, values.size() - 1)];
}

}  // namespace

void FrameProbe::install(runtime::Runtime& rt,
                         const std::function<void(runtime::Runtime&)>& install) {
    // Relies on physics calls following the order of adding. A system added after install falls
    // outside the marks and counts as logic.
    rt.addSystem(std::make_unique<PhaseMark>(&m_physicsBegin));
    install(rt);
    rt.addSystem(std::make_unique<PhaseMark>(&m_physicsEnd));
    // Room for every frame a run records, so that recording allocates nothing.
    m_samples.reserve(200000);
}

void FrameProbe::step(runtime::Runtime& rt) {
    uint64_t allocationsBefore = allocationCount();
    Clock::time_point begin = Clock::now();
    rt.step();
    Clock::time_point end = Clock::now();
    // The counter is read while the sample is built, before push_back could grow the vector.
    m_samples.push_back({micros(end - begin), micros(m_physicsEnd - m_physicsBegin),
                         allocationCount() - allocationsBefore});
}

void FrameProbe::report(benchmark::State& state) const {
    std::vector<double> frame;
    std::vector<double> logic;
    std::vector<double> physics;
    double allocations = 0;
    for (const Sample& s : m_samples) {
        frame.push_back(s.frameUs);
        // Subtracted frame by frame, so the logic and physics medians need not add up to the frame
        // median.
        logic.push_back(s.frameUs - s.physicsUs);
        physics.push_back(s.physicsUs);
        allocations += static_cast<double>(s.allocations);
    }
    state.counters["frames"] = static_cast<double>(m_samples.size());
    state.counters["frame_med_us"] = percentile(frame, 50);
    state.counters["frame_p99_us"] = percentile(frame, 99);
    state.counters["logic_med_us"] = percentile(logic, 50);
    state.counters["logic_p99_us"] = percentile(logic, 99);
    state.counters["physics_med_us"] = percentile(physics, 50);
    state.counters["physics_p99_us"] = percentile(physics, 99);
    state.counters["allocs_per_frame"] =
        m_samples.empty() ? 0 : allocations / static_cast<double>(m_samples.size());
}

}  // namespace bench
