#include "render/platform/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {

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
    return line;
}

}  // namespace render
