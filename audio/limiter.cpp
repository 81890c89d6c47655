#include "audio/limiter.hpp"

#include <algorithm>
#include <cmath>

namespace audio {

Limiter::Limiter(int sampleRate) {
    // Recovers with a time constant of a fifth of a second: slow enough not to pump on a beat.
    constexpr double kReleaseSeconds = 0.2;
    m_release = static_cast<float>(1 - std::exp(-1 / (kReleaseSeconds * sampleRate)));
}

void Limiter::process(std::span<float> stereo) {
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        float& left = stereo[i];
        float& right = stereo[i + 1];
        left = std::isfinite(left) ? left : 0.0f;
        right = std::isfinite(right) ? right : 0.0f;
        float peak = std::max(std::abs(left), std::abs(right));
        float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        // Down at once, so no sample passes the ceiling; back up gently.
        m_gain = wanted < m_gain ? wanted : m_gain + (wanted - m_gain) * m_release;
        left = std::clamp(left * m_gain, -kCeiling, kCeiling);
        right = std::clamp(right * m_gain, -kCeiling, kCeiling);
    }
}

}  // namespace audio
