#pragma once
// Weather particles around the camera that renders: falling snowflakes or wind-blown streaks.
// The renderer places `count` of them in a cylinder of `radius` and `height` centred on the
// eye and moves them from game time alone, so the part holds only what they look like.

#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"

namespace engine {

enum class ParticleStyle {
    Flakes,  // round, swaying as they fall
    Streaks  // thin lines along the wind
};

class ParticleField : public Part {
  public:
    static constexpr const char* kKind = "ParticleField";
    static void describe(ClassBuilder<ParticleField>& c);

    // Scene files say "flakes" or "streaks"; anything else fails the load there.
    ParticleStyle style = ParticleStyle::Flakes;
    Color color{1, 1, 1, 0.9f};
    int count = 500;
    float radius = 40;    // metres around the eye
    float height = 20;    // metres of the column they fill
    float size = 0.08f;   // metres across (a streak's width)
    float fallSpeed = 1;  // metres a second downward
    Vec3 wind;            // metres a second sideways

    static const std::vector<std::string>& styleNames();

  private:
    void bindStyle(FieldSource& src);
};

}  // namespace engine
