/*
 * Binds the particle settings; the style arrives as a name, is checked against one shared list of
 * names and becomes an enum value.
 */
#include "engine/parts/particle_field.hpp"

namespace engine {

void ParticleField::describe(ClassBuilder<ParticleField>& c) {
    c.customField("style", &ParticleField::bindStyle).choices(styleNames());
    c.field("color", &ParticleField::color);
    c.field("count", &ParticleField::count);
    c.field("radius", &ParticleField::radius);
    c.field("height", &ParticleField::height);
    c.field("size", &ParticleField::size);
    c.field("fallSpeed", &ParticleField::fallSpeed);
    c.field("wind", &ParticleField::wind);
}

const std::vector<std::string>& ParticleField::styleNames() {
    static const std::vector<std::string> names{"flakes", "streaks"};
    return names;
}

void ParticleField::bindStyle(FieldSource& src) {
    std::string name = styleNames().front();
    src.bindChoice(name, styleNames());
    // Every name but "streaks" gives Flakes, so a name added to styleNames needs its own case
    // here.
    style = name == "streaks" ? ParticleStyle::Streaks : ParticleStyle::Flakes;
}

}  // namespace engine
