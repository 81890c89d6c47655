#include "environment/wheelrotator.hpp"

#include "engine/access/clock.hpp"
#include "engine/core/object.hpp"

// Every frame: the turn is not traced, as the trace records the logic's calls, not animation.
void wheelrotator::update() {
    const float radians =
        speed * static_cast<float>(engine::time().deltaSeconds()) * engine::kPi / 180.0f;
    engine::Quat turn = object().rotation();
    if (x) {
        turn = turn * engine::Quat::axisAngle({1, 0, 0}, radians);
    }
    if (y) {
        turn = turn * engine::Quat::axisAngle({0, 1, 0}, radians);
    }
    if (z) {
        turn = turn * engine::Quat::axisAngle({0, 0, 1}, radians);
    }
    object().setPoseSilently(object().position(), turn);
}
