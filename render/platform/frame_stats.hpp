#pragma once
// Frame times of a run, summarised as percentiles for `--frame-stats`, with the slowest frames
// named by game time, and the worst frame outside the frames that loaded a scene.

#include <string>
#include <vector>

namespace render {

class FrameStats {
  public:
    void add(double milliseconds) { add(milliseconds, 0, false); }
    // A frame ending at game time `gameSeconds`; `loadedScene` when it put a new scene in place.
    void add(double milliseconds, double gameSeconds, bool loadedScene);
    size_t count() const { return m_samples.size(); }
    // The p-th percentile (0..100) by nearest rank; 0 without samples.
    double percentile(double p) const;
    // "frame time over N frames: median … ms, 90th … ms, 99th … ms, worst … ms", then a line
    // "outside scene loads: worst … ms; slowest frames: … ms at … s (scene load), …".
    std::string summary() const;
    double worstOutsideLoads() const { return m_worstOutsideLoads; }

    static constexpr size_t kSlowestKept = 8;

  private:
    struct Slow {
        double milliseconds = 0;
        double gameSeconds = 0;
        bool loadedScene = false;
    };
    std::vector<double> m_samples;
    std::vector<Slow> m_slowest;  // the slowest first, at most kSlowestKept
    double m_worstOutsideLoads = 0;
};

}  // namespace render
