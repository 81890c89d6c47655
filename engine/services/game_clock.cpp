#include "engine/services/game_clock.hpp"

#include <cmath>

#include "engine/core/trace.hpp"

namespace engine {

void GameClock::setTimeScale(double scale) {
    m_scale = scale < 0 ? 0 : scale;
    if (tracing()) {
        trace("time", {{"scale", m_scale}});
    }
}

void GameClock::advance(Micros unscaled) {
    ++m_frame;
    m_unscaledDelta = unscaled;
    m_unscaledNow += unscaled;
    double exact = static_cast<double>(unscaled) * m_scale + m_carry;
    m_delta = static_cast<Micros>(std::floor(exact));
    m_carry = exact - static_cast<double>(m_delta);
    m_now += m_delta;
}

}  // namespace engine
