#pragma once
// A light: directional (the sun), point or spot, with colour, intensity and shadow mode.

#include "engine/core/class_registry.hpp"

namespace engine {

class Light : public Part {
  public:
    WC_CLASS(Light);
    const char* traceName() const override { return "light"; }

    WC_FIELD(std::string, type) = "point";  // directional, point or spot
    WC_FIELD(Color, color){1, 1, 1, 1};
    WC_FIELD(float, intensity) = 1;
    WC_FIELD(float, range) = 10;
    WC_FIELD(float, spotAngle) = 30;
    WC_FIELD(std::string, shadows) = "none";  // none, hard or soft
    WC_FIELD(float, shadowStrength) = 1;

    // Each is one `render` trace line.
    void setColor(const Color& value);
    void setShadows(const std::string& mode);
    void setShadowStrength(float value);
    // Set every frame by ambient behaviours: not traced.
    void setIntensity(float value) { intensity = value; }
};

}  // namespace engine
