/*
 * Stores each scene-wide look value first, then reports it as a `render` trace line. Scene
 * settings go through traceProp, while traceRender puts the object's own header fields ahead of
 * the same two keys. With tracing off the values are still stored and nothing is written.
 */
#include "engine/services/render_settings.hpp"

#include "engine/core/object.hpp"

namespace engine {

// Component order is r, g, b, a, with alpha last.
TraceValue toTrace(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

namespace {
void traceProp(const char* prop, TraceValue value) {
    if (tracing()) {
        trace("render", {{"prop", prop}, {"value", std::move(value)}});
    }
}
}  // namespace

void traceRender(const Object& obj, const char* prop, TraceValue value) {
    if (tracing()) {
        // The fields keep insertion order, so the header comes before prop and value in the line.
        TraceFields fields = obj.traceHeader();
        fields["prop"] = prop;
        fields["value"] = std::move(value);
        trace("render", std::move(fields));
    }
}

void RenderSettings::setSky(const Material& material) {
    sky = material;
    traceProp("sky", material.name);
}

void RenderSettings::setAmbientSky(const Color& color) {
    ambientSky = color;
    traceProp("ambient_sky", toTrace(color));
}

void RenderSettings::setAmbientEquator(const Color& color) {
    ambientEquator = color;
    traceProp("ambient_equator", toTrace(color));
}

void RenderSettings::setAmbientGround(const Color& color) {
    ambientGround = color;
    traceProp("ambient_ground", toTrace(color));
}

void RenderSettings::setFogColor(const Color& color) {
    fogColor = color;
    traceProp("fog_color", toTrace(color));
}

void RenderSettings::setFogDensity(float density) {
    fogDensity = density;
    traceProp("fog_density", density);
}

}  // namespace engine
