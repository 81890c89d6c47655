#pragma once
// The sun's shadow map: a depth texture with hardware comparison, rendered from the light.

#include "render/platform/gl.hpp"

namespace render {

class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)creates the map when the size changes.
    void ensure(int size);
    int size() const { return m_size; }
    void bindForWriting() const;
    GLuint texture() const { return m_texture; }

  private:
    void release();

    int m_size = 0;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
};

}  // namespace render
