#include "render/platform/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {

void FrameStats::add(double milliseconds, double gameSeconds, bool loadedScene) {
    m_samples.push_back(milliseconds);
    if (!loadedScene) {
        m_worstOutsideLoads = std::max(m_worstOutsideLoads, milliseconds);
    }
    if (m_slowest.size() == kSlowestKept && m_slowest.back().milliseconds >= milliseconds) {
        return;
    }
    Slow slow{milliseconds, gameSeconds, loadedScene};
    auto at = std::find_if(m_slowest.begin(), m_slowest.end(),
                           [&](const Slow& s) { return s.milliseconds < milliseconds; });
    m_slowest.insert(at, slow);
    if (m_slowest.size() > kSlowestKept) {
        m_slowest.pop_back();
    }
}

double FrameStats::percentile(double p) const {
    if (m_samples.empty()) {
        return 0;
    }
    std::vector<double> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameStats::summary() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "frame time over %zu frames: median %.2f ms, 90th %.2f ms, 99th %.2f ms, "
                  "worst %.2f ms",
                  m_samples.size(), percentile(50), percentile(90), percentile(99),
                  percentile(100));
    std::string out = line;
    std::snprintf(line, sizeof line,
                  "\noutside scene loads: worst %.2f ms; slowest frames:", m_worstOutsideLoads);
    out += line;
    for (size_t i = 0; i < m_slowest.size(); ++i) {
        const Slow& s = m_slowest[i];
        std::snprintf(line, sizeof line, "%s %.1f ms at %.2f s%s", i == 0 ? "" : ",",
                      s.milliseconds, s.gameSeconds, s.loadedScene ? " (scene load)" : "");
        out += line;
    }
    return out;
}

}  // namespace render
