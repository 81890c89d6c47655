#pragma once
// A light: directional (the sun), point or spot, with colour, intensity and shadow mode.

#include "engine/class_registry.hpp"

namespace engine {

class Light : public Part {
  public:
    static constexpr const char* kKind = "Light";
    static void describe(ClassBuilder<Light>& c);
    const char* traceName() const override { return "light"; }

    std::string type = "point";  // directional, point or spot
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    std::string shadows = "none";  // none, hard or soft
    float shadowStrength = 1;

    // Each is one `render` trace line.
    void setColor(const Color& value);
    void setShadows(const std::string& mode);
    void setShadowStrength(float value);
    // Set every frame by ambient behaviours: not traced.
    void setIntensity(float value) { intensity = value; }
};

}  // namespace engine
