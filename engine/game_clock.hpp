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

class GameClock {
  public:
    Micros now() const { return m_now; }
    double seconds() const { return toSeconds(m_now); }
    // Scaled length of the current frame.
    Micros delta() const { return m_delta; }
    double deltaSeconds() const { return toSeconds(m_delta); }
    Micros unscaledDelta() const { return m_unscaledDelta; }
    uint64_t frame() const { return m_frame; }
    // Real time since launch, whatever the time scale.
    Micros unscaledNow() const { return m_unscaledNow; }

    double timeScale() const { return m_scale; }
    void setTimeScale(double scale);  // traced

    // Starts the next frame: real time advanced by `unscaled`, game time by `unscaled × scale`.
    void advance(Micros unscaled);

  private:
    Micros m_now = 0;
    Micros m_delta = 0;
    Micros m_unscaledDelta = 0;
    Micros m_unscaledNow = 0;
    uint64_t m_frame = 0;
    double m_scale = 1.0;
    // Keeps the fraction of a microsecond that scaling leaves over, so totals do not drift.
    double m_carry = 0.0;
};

}  // namespace engine
