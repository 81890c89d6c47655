/*
 * Turns the tagged player's entering and leaving of the trigger into two animator flags, written
 * together so that they stay opposite; objects with another tag change nothing.
 */
#include "environment/animation_controller.hpp"

#include "engine/parts/animator.hpp"
#include "gameplay/player_tag.hpp"

void AnimationController::onTriggerEnter(engine::Object& other) {
    if (other.tag() == gameplay::kPlayerTag) {
        setGate(true);
    }
}

void AnimationController::onTriggerExit(engine::Object& other) {
    if (other.tag() == gameplay::kPlayerTag) {
        setGate(false);
    }
}

void AnimationController::setGate(bool open) {
    auto animator = Animatorcontrolr.get<engine::Animator>();
    animator->setBool("gateopen", open);
    animator->setBool("gateclose", !open);
}
