#pragma once
// The game clock: game time of the current frame, its scaled length and the time scale.

#include <cstdint>

#include "engine/core/game_time.hpp"

namespace engine {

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
