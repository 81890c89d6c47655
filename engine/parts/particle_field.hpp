#pragma once
// Weather particles around the camera that renders: falling snowflakes or wind-blown streaks.
// The renderer places `count` of them in a cylinder of `radius` and `height` centred on the
// eye and moves them from game time alone, so the part holds only what they look like.

#include "engine/class_registry.hpp"

namespace engine {

class ParticleField : public Part {
  public:
    WC_CLASS(ParticleField);

    WC_FIELD(std::string, style) = "flakes";  // flakes (round, falling) or streaks (wind)
    WC_FIELD(Color, color){1, 1, 1, 0.9f};
    WC_FIELD(int, count) = 500;
    WC_FIELD(float, radius) = 40;    // metres around the eye
    WC_FIELD(float, height) = 20;    // metres of the column they fill
    WC_FIELD(float, size) = 0.08f;   // metres across (a streak's width)
    WC_FIELD(float, fallSpeed) = 1;  // metres a second downward
    WC_FIELD(Vec3, wind);            // metres a second sideways
};

}  // namespace engine
