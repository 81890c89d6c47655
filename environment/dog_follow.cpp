#include "environment/dog_follow.hpp"

#include "environment/animal_follow.hpp"

void DogFollow::update() {
    // One handle at a time: the order in which a compiler evaluates a call's arguments is its
    // own, and the trace must not depend on it.
    engine::Animator& animation = aianimation.part();
    const engine::Object& followed = player.object();
    engine::NavAgent& agent = ai.part();
    environment::followStep(agent, followed, animation, [](float r, float s) { return r <= s; });
}
