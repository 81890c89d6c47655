/*
 * Steers the agent, then sets two independent pairs of animator flags from one distance: idle or
 * idlewalk, and run or runwalk, the second pair together with the speed.
 */
#include "environment/animal_follow.hpp"

namespace environment {

void followStep(engine::NavAgent& agent, const engine::Object& followed,
                engine::Animator& animation, const std::function<bool(float, float)>& walks) {
    const engine::Vec3 right = followed.rotation().rotate({1, 0, 0});
    agent.setDestination(followed.position() - right);
    const float r = agent.remainingDistance();
    const float s = agent.stoppingDistance;
    if (r <= s) {
        animation.setBool("idlewalk", false);
        animation.setBool("idle", true);
    } else if (r < s + 2) {
        animation.setBool("idle", false);
        animation.setBool("idlewalk", true);
    }
    // The walk condition is asked only up to s + 3. With s = 1 and r = 3.5, the idle pair keeps
    // its state (3.5 is not below 3) and `walks` decides the gait.
    if (r > s + 3) {
        animation.setBool("run", true);
        animation.setBool("runwalk", false);
        agent.speed = kRunSpeed;
    } else if (walks(r, s)) {
        animation.setBool("run", false);
        animation.setBool("runwalk", true);
        agent.speed = kWalkSpeed;
    }
}

}  // namespace environment
