/*
 * Changes light settings at run time, storing each value before passing it to traceRender; the
 * value is not compared with the old one, so repeats are passed on too.
 */
#include "engine/parts/light.hpp"

#include "engine/core/object.hpp"
#include "engine/services/render_settings.hpp"

namespace engine {

void Light::setColor(const Color& value) {
    color = value;
    traceRender(object(), "light_color", toTrace(value));
}

void Light::setShadows(const std::string& mode) {
    shadows = mode;
    traceRender(object(), "shadows", mode);
}

void Light::setShadowStrength(float value) {
    shadowStrength = value;
    traceRender(object(), "shadow_strength", value);
}

}  // namespace engine
