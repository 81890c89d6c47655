/*
 * Between s and s + 3 neither gait branch runs, so the flags and speed stay as they were.
 */
#include "environment/dog_follow.hpp"

#include "environment/animal_follow.hpp"

void DogFollow::update() {
    environment::followStep(ai.part(), player.object(), aianimation.part(),
                            [](float r, float s) { return r <= s; });
}
