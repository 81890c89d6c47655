#pragma once
// The last stage of the mix: holds the stereo peak under a ceiling below full scale. It acts
// only when many sources add up past the ceiling, and turns anything not finite into silence,
// so the device never receives a value outside [-1, 1].

#include <span>

namespace audio {

class Limiter {
  public:
    static constexpr float kCeiling = 0.95f;

    explicit Limiter(int sampleRate);
    // Interleaved stereo, in place.
    void process(std::span<float> stereo);

  private:
    float m_gain = 1;
    float m_release;  // fraction of the way back to unity per frame
};

}  // namespace audio
