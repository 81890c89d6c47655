#pragma once
// What the device reports and the display settings the game may change: memory size (and the
// tier it falls in), network reachability, quality level, target frame rate and the
// screen-sleep time-out.

#include "engine/services/memory_tiers.hpp"

namespace engine {

class Device {
  public:
    static constexpr int kNeverSleep = -1;

    int memoryMB() const { return m_memoryMB; }
    void setMemoryMB(int megabytes) { m_memoryMB = megabytes; }
    // The band the reported size falls in; every memory rule reads its row of tierSettings().
    MemoryTier tier() const { return memoryTierOf(m_memoryMB); }
    const TierSettings& tierSettings() const { return engine::tierSettings(tier()); }
    bool networkReachable() const { return m_network; }
    void setNetworkReachable(bool reachable) { m_network = reachable; }

    // Each setter below is one `time` trace line.
    int qualityLevel() const { return m_quality; }
    void setQualityLevel(int level);
    int targetFrameRate() const { return m_frameRate; }
    void setTargetFrameRate(int framesPerSecond);
    int sleepTimeout() const { return m_sleepTimeout; }
    void setSleepTimeout(int seconds);

    // The system's total memory in megabytes (/proc/meminfo), 4096 when it cannot be read.
    static int systemMemoryMB();

  private:
    int m_memoryMB = 4096;
    bool m_network = true;
    int m_quality = 1;
    int m_frameRate = 60;
    int m_sleepTimeout = 30;
};

}  // namespace engine
