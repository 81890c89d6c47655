/*
 * Chooses where a frame is drawn and, for a multisampled one, brings the result to the window.
 * begin binds the target and sets the viewport, the caller draws, then resolve copies the colour
 * across. The offscreen objects last from frame to frame and are rebuilt when the size or sample
 * count changes.
 */
#include "render/scene/frame_target.hpp"

namespace render {

FrameTarget::~FrameTarget() {
    release();
}

// The five objects are created together, so m_framebuffer alone tells whether they exist, and
// repeated calls do nothing. A GL context must be current, also in the destructor.
void FrameTarget::release() {
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_color);
        glDeleteRenderbuffers(1, &m_depth);
        glDeleteFramebuffers(1, &m_resolveFramebuffer);
        glDeleteRenderbuffers(1, &m_resolveColor);
    }
    m_framebuffer = m_color = m_depth = m_resolveFramebuffer = m_resolveColor = 0;
    // Zero matches no multisampled request, so the next one rebuilds even at an unchanged size.
    m_samples = 0;
}

void FrameTarget::begin(int width, int height, int samples) {
    if (samples <= 1) {
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        return;
    }
    if (width != m_width || height != m_height || samples != m_samples) {
        release();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        m_width = width;
        m_height = height;
        // Keeps the requested count, not the clamped one. With 8 asked for and a limit of 4, the
        // storage gets 4 samples, yet the next request for 8 still matches and nothing is
        // reallocated.
        m_samples = samples;
        GLsizei use = samples < most ? samples : most;
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_color);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        // Has no depth attachment, since resolve copies colour only.
        glGenFramebuffers(1, &m_resolveFramebuffer);
        glGenRenderbuffers(1, &m_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_resolveColor);
    }
    // Needed after a rebuild as well, which leaves the resolve framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, width, height);
}

void FrameTarget::resolve() {
    if (m_framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Leaves the window bound for both reading and drawing, so whatever is drawn next lands on top
    // of the resolved frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace render
