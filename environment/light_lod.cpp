/*
 * Scales a light's intensity linearly by distance to a target: at 25 of 50 units, an `Intensity`
 * of 10 gives 5.
 */
#include "environment/light_lod.hpp"

#include <algorithm>

#include "environment/own_part.hpp"

void LightLOD::start() {
    environment::bindOwnPart(*this, spotLight, "LightLOD.spotLight");
}

void LightLOD::update() {
    float d = engine::distance(object().position(), target->position());
    // A `maxDistance` of 0 or less skips the division and counts as fully faded.
    float fraction = maxDistance > 0 ? std::clamp(d / maxDistance, 0.0f, 1.0f) : 1.0f;
    spotLight->setIntensity(Intensity * (1 - fraction));
}
