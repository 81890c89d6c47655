#pragma once
// The scene-wide look: sky material, the three ambient gradient colours and the fog. Each
// setter is one `render` trace line; the renderer reads the values every frame.

#include <string>

#include "engine/core/class_registry.hpp"
#include "engine/core/math.hpp"

namespace engine {

class RenderSettings {
  public:
    Material sky{"sky_day"};
    Color ambientSky{0.55f, 0.65f, 0.8f, 1};
    Color ambientEquator{0.45f, 0.45f, 0.4f, 1};
    Color ambientGround{0.25f, 0.22f, 0.2f, 1};
    bool fog = true;
    Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogDensity = 0.002f;

    void setSky(const Material& material);
    void setAmbientSky(const Color& color);
    void setAmbientEquator(const Color& color);
    void setAmbientGround(const Color& color);
    void setFogColor(const Color& color);
    void setFogDensity(float density);
};

TraceValue toTrace(const Color& color);

class Object;
// One `render` line for a property of a part on `obj` (light colour, far clip, materials).
void traceRender(const Object& obj, const char* prop, TraceValue value);

}  // namespace engine
