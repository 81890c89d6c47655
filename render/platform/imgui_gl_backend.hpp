#pragma once
// Draws Dear ImGui's draw lists with OpenGL ES 3.0: the game UI's shapes, pictures and text.

#include "render/platform/gl.hpp"
#include "render/platform/shader_program.hpp"

struct ImDrawData;

namespace render {

class ImGuiGlBackend {
  public:
    // Needs a current ImGui context; uploads its font atlas.
    ImGuiGlBackend();
    ~ImGuiGlBackend();
    ImGuiGlBackend(const ImGuiGlBackend&) = delete;
    ImGuiGlBackend& operator=(const ImGuiGlBackend&) = delete;

    // Uploads the font atlas again after fonts were added.
    void refreshFonts();
    void render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

  private:
    void bindVertexLayout(size_t firstVertex) const;

    ShaderProgram m_program;
    GLuint m_vao = 0;
    GLuint m_buffers[2] = {0, 0};
    GLuint m_fontTexture = 0;
};

}  // namespace render
