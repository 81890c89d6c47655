#pragma once
// The game's one random generator; seeded from the command line so runs repeat.

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) {}
    void seed(uint64_t value) { m_engine.seed(value); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    double value();

  private:
    std::mt19937_64 m_engine;
};

}  // namespace engine
