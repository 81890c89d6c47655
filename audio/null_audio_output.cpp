/*
 * Turns elapsed time into whole output frames, carrying the fraction over and counting negative
 * time as zero.
 */
#include "audio/null_audio_output.hpp"

#include <algorithm>
#include <cmath>

namespace audio {

size_t NullAudioOutput::framesWanted(double frameSeconds) {
    m_owed += std::max(frameSeconds, 0.0) * m_rate;
    double whole = std::floor(m_owed);
    m_owed -= whole;
    return static_cast<size_t>(whole);
}

}  // namespace audio
