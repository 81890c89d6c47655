/*
 * Draws from one shared engine, so the order of calls decides what each caller gets.
 */
#include "engine/services/random.hpp"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends: range(0, 3) yields 0 to 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(m_engine);
}

double Random::value() {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return dist(m_engine);
}

}  // namespace engine
