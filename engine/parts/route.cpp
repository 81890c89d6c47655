/*
 * Registers the route's fields, with 2 as the minimum size for points.
 */
#include "engine/parts/route.hpp"

namespace engine {

void Route::describe(ClassBuilder<Route>& c) {
    c.field("points", &Route::points, 2).field("speedKmh", &Route::speedKmh);
}

}  // namespace engine
