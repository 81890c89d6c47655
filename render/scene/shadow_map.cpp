/*
 * Owns a square depth texture and the framebuffer that renders into it. `ensure` has to run before
 * `bindForWriting`, and the texture can then be sampled by the lit shader.
 */
#include "render/scene/shadow_map.hpp"

namespace render {

ShadowMap::~ShadowMap() {
    release();
}

void ShadowMap::release() {
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
    }
    m_framebuffer = 0;
    m_texture = 0;
    m_size = 0;
}

void ShadowMap::ensure(int size) {
    if (size == m_size) {
        return;
    }
    // The old pair goes first, as the names are about to be overwritten.
    release();
    m_size = size;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a `sampler2DShadow` lookup return the comparison's result, 1 where the point is no
    // deeper than the stored depth, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // There is no colour attachment, so colour output and reading are turned off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::bindForWriting() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The viewport stays at the map's size, so the next pass must set its own.
    glViewport(0, 0, m_size, m_size);
}

}  // namespace render
