#pragma once
// Frame times of a run, summarised as percentiles for `--frame-stats`.

#include <string>
#include <vector>

namespace render {

class FrameStats {
  public:
    void add(double milliseconds) { m_samples.push_back(milliseconds); }
    size_t count() const { return m_samples.size(); }
    // The p-th percentile (0..100) by nearest rank; 0 without samples.
    double percentile(double p) const;
    // "frame time over N frames: median … ms, 90th … ms, 99th … ms, worst … ms".
    std::string summary() const;

  private:
    std::vector<double> m_samples;
};

}  // namespace render
