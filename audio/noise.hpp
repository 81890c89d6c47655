#pragma once
// A small seeded noise generator for synthesis. Our own arithmetic, not a standard-library
// distribution, so that every clip comes out sample for sample the same on every build.

#include <cstdint>

namespace audio {

class Noise {
  public:
    explicit Noise(uint32_t seed) : m_state(seed != 0 ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    float next() {
        // xorshift32: fast, and plenty for audio noise.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

  private:
    uint32_t m_state;
};

}  // namespace audio
