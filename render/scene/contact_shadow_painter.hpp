#pragma once
// Soft dark discs on the ground under the truck, animals and props: the contact shadows that
// keep objects from floating where the sun casts no shadow map. Scene files place them as
// mesh renderers of shape "shadow" (a 1 m square facing +Y under the object); the renderer
// hands the visible ones over here and they go out in one instanced draw, shaded as a
// radial falloff, so they cost a quad each and no texture.

#include <vector>

#include "render/platform/shader_program.hpp"
#include "render/scene/mat4.hpp"
#include "render/scene/scene_collector.hpp"

namespace render {

struct ContactShadowView {
    Mat4 viewProjection;
    engine::Vec3 eye;
    float fogDensity = 0;
    float strength = 0.55f;  // darkness at the middle of a disc, 0 to 1
};

class ContactShadowPainter {
  public:
    // The shape name that marks a contact shadow in scene files.
    static constexpr const char* kShape = "shadow";

    ContactShadowPainter();
    ~ContactShadowPainter();
    ContactShadowPainter(const ContactShadowPainter&) = delete;
    ContactShadowPainter& operator=(const ContactShadowPainter&) = delete;

    static bool isContactShadow(const DrawItem& item);

    // Starts a frame's list; `add` the visible ones, then `draw` them.
    void clear() { m_models.clear(); }
    void add(const DrawItem& item);
    size_t count() const { return m_models.size() / 16; }
    // Blends the discs over the depth-tested scene; returns the draw calls made (0 or 1).
    int draw(const ContactShadowView& view);

  private:
    ShaderProgram m_program;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    std::vector<float> m_models;  // kept between frames: a steady frame allocates nothing
};

}  // namespace render
