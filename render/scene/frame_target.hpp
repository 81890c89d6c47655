#pragma once
// Where the 3D view is drawn: the window itself, or at higher quality a multisampled
// offscreen buffer resolved into the window afterwards.

#include "render/platform/gl.hpp"

namespace render {

class FrameTarget {
  public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the buffer to draw into for this frame; samples 0 or 1 draws straight to the window.
    void begin(int width, int height, int samples);
    // Copies a multisampled frame into the window's framebuffer.
    void resolve();

  private:
    void release();

    int m_width = 0, m_height = 0, m_samples = 0;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0, m_depth = 0;
    // Resolving needs matching formats, which the window's may not be: resolve into this
    // single-sample copy first, then copy that into the window.
    GLuint m_resolveFramebuffer = 0;
    GLuint m_resolveColor = 0;
};

}  // namespace render
