#pragma once
// Draws the weather particle fields (snowfall, wind streaks) of a frame around the eye. Every
// particle is one instance of a quad whose place the vertex shader works out from its index
// and the game time, so a frame uploads a few uniforms per field and allocates nothing.

#include <vector>

#include "render/platform/shader_program.hpp"
#include "render/scene/mat4.hpp"
#include "render/scene/scene_collector.hpp"

namespace render {

struct ParticleView {
    Mat4 viewProjection;
    engine::Vec3 eye;
    engine::Quat rotation;
    engine::Color fogColor;
    float fogDensity = 0;
};

class ParticlePainter {
  public:
    ParticlePainter();
    ~ParticlePainter();
    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;

    // Most particles one field draws, whatever its count says.
    static constexpr int kMaxCount = 6000;

    // Blends the fields over what is drawn, depth-tested; returns the draw calls made.
    int draw(const std::vector<ParticleItem>& fields, const ParticleView& view, double time);

  private:
    ShaderProgram m_program;
    GLuint m_vao = 0;
};

}  // namespace render
