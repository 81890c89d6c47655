/*
 * Holds a destination and measures the way left to it.
 */
#include "engine/parts/nav_agent.hpp"

#include "engine/core/object.hpp"

namespace engine {

void NavAgent::setDestination(const Vec3& point) {
    m_destination = point;
    m_hasDestination = true;
}

float NavAgent::remainingDistance() const {
    if (!m_hasDestination) {
        return 0;
    }
    Vec3 d = m_destination - object().position();
    // Height is ignored: an offset of (3, 10, 4) leaves a distance of 5.
    d.y = 0;
    return d.length();
}

}  // namespace engine
