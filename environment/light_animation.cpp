/*
 * Drives a light's intensity along a curve, one step per frame. A single time counter is both the
 * position sampled and the test for the curve's end.
 */
#include "environment/light_animation.hpp"

#include "engine/access/clock.hpp"
#include "engine/access/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reference_error.hpp"
#include "engine/parts/light.hpp"

// A curve without keys has no last key to run to: the light is left as the scene made it.
void LightAnimation::start() {
    if (lightIntenseCurve.empty()) {
        engine::log().error(
            object().path() +
            ": LightAnimation.lightIntenseCurve has no keys; the light stays as it is");
    }
}

void LightAnimation::update() {
    if (lightIntenseCurve.empty()) {
        return;
    }
    engine::Light* light = object().get<engine::Light>();
    if (light == nullptr) {
        throw engine::ReferenceError("LightAnimation: " + object().path() + " has no Light");
    }
    // The sample comes before the step. With the last key at 1.0 and the counter at 0.99, a 0.02 s
    // frame shows 0.99, moves to 1.01, and the next frame takes an end branch.
    if (lightIntenseAnimTime <= lightIntenseCurve.lastTime()) {
        light->setIntensity(lightIntenseCurve.evaluate(lightIntenseAnimTime));
        lightIntenseAnimTime += static_cast<float>(engine::time().deltaSeconds());
    } else if (m_LoopAnimation) {
        // Looping wins over disableOnAnimEnd when both are set.
        light->setIntensity(m_DefaultIntensity);
        lightIntenseAnimTime = 0;
    } else if (disableOnAnimEnd) {
        light->setEnabled(false);
    }
}
