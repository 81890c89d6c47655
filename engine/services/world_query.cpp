#include "engine/services/world_query.hpp"

namespace engine {

std::optional<SweepHit> WorldQuery::sweepBall(const Vec3& /*from*/, const Vec3& /*to*/,
                                              float /*radius*/) const {
    return std::nullopt;
}

std::optional<float> WorldQuery::groundBelow(const Vec3& /*from*/, float /*depth*/) const {
    return std::nullopt;
}

}  // namespace engine
