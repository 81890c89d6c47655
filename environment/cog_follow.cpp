/*
 * Walks once r is below s + 0.5; from there up to s + 3 the previous gait and speed hold.
 */
#include "environment/cog_follow.hpp"

#include "environment/animal_follow.hpp"

void CogFollow::update() {
    environment::followStep(ai.part(), player.object(), aianimation.part(),
                            [](float r, float s) { return r < s + 0.5f; });
}
