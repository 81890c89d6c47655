/*
 * Checks the height grid, returning the first problem found, and traces enabled changes.
 */
#include "engine/parts/terrain_collider.hpp"

#include <cmath>

#include "engine/parts/rigid_body.hpp"

namespace engine {

std::string TerrainCollider::problem() const {
    if (columns < 2 || rows < 2) {
        return "expected at least 2 columns and 2 rows, got " + std::to_string(columns) + " × " +
               std::to_string(rows);
    }
    // Negated so that NaN, which fails every comparison, is rejected too.
    if (!(cellSize > 0)) {
        return "expected a positive cellSize";
    }
    // Both factors are at least 2 here, so the casts cannot wrap a negative; widening first avoids
    // int overflow. 3 columns by 2 rows need 6 heights.
    size_t expected = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (heights.size() != expected) {
        return "expected " + std::to_string(expected) + " heights (" + std::to_string(rows) +
               " rows × " + std::to_string(columns) + " columns), got " +
               std::to_string(heights.size());
    }
    for (float h : heights) {
        if (!std::isfinite(h)) {
            return "expected finite heights";
        }
    }
    return "";
}

void TerrainCollider::onEnabledChanged() {
    RigidBody::traceBody(object(), "collider", enabled());
}

}  // namespace engine
