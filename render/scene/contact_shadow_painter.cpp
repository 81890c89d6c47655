/*
 * Gathers the matrices of flat squares over a frame and blends them onto the scene as instances of
 * one six-vertex draw. Each matrix passed to add becomes sixteen floats in m_models; draw uploads
 * that vector, and the vertex shader makes the corners from the vertex number, so no mesh is
 * needed. draw leaves the list as it was, so clear has to come before the next frame's adds.
 */
#include "render/scene/contact_shadow_painter.hpp"

#include <cstdint>
#include <string_view>

namespace render {

namespace {

// Vertices 0 to 5 give (-1,-1), (1,-1), (1,1), (-1,-1), (1,1), (-1,1): two triangles that make the
// square. The position is halved to give a side of 1, while vCorner keeps the full ±1 so that the
// fragment shader measures radius 1 at the middle of each edge.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec4 iModel0;
layout(location = 1) in vec4 iModel1;
layout(location = 2) in vec4 iModel2;
layout(location = 3) in vec4 iModel3;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec2 vCorner;
out float vDistance;
void main() {
    int corner = gl_VertexID;
    vec2 c = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    vCorner = c;
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(c.x * 0.5, 0.0, c.y * 0.5, 1.0);
    vDistance = length(world.xyz - uEye);
    gl_Position = uViewProj * world;
}
)";

// Evenly dark over the middle half of the disc, fading to nothing at the rim; the fog takes it
// as it takes the ground, so far discs do not show as dark spots in the haze.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in float vDistance;
uniform float uStrength;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float falloff = 1.0 - smoothstep(0.5, 1.0, r);
    float alpha = uStrength * falloff * exp(-uFogDensity * vDistance);
    if (alpha < 0.004) discard;
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

}  // namespace

ContactShadowPainter::ContactShadowPainter() {
    m_program.build("contact shadows", kVertex, kFragment);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(16 * sizeof(float));
    // Columns start at bytes 0, 16, 32 and 48 of each 64-byte matrix. The pointers record the
    // buffer bound at this moment, so it must be bound before the loop.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(column);
        glVertexAttribPointer(
            column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(column * 4 * sizeof(float))));
        // Advances once per instance, so all six vertices of a square read the same matrix.
        glVertexAttribDivisor(column, 1);
    }
    glBindVertexArray(0);
}

ContactShadowPainter::~ContactShadowPainter() {
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_vao);
}

bool ContactShadowPainter::isContactShadow(const DrawItem& item) {
    return std::string_view(item.renderer->shape) == kShape;
}

void ContactShadowPainter::add(const DrawItem& item) {
    m_models.insert(m_models.end(), item.model.m.begin(), item.model.m.end());
}

int ContactShadowPainter::draw(const ContactShadowView& view) {
    if (m_models.empty()) {
        return 0;
    }
    m_program.use();
    glUniformMatrix4fv(m_program.uniform("uViewProj"), 1, GL_FALSE, view.viewProjection.data());
    glUniform3f(m_program.uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
    glUniform1f(m_program.uniform("uStrength"), view.strength);
    glUniform1f(m_program.uniform("uFogDensity"), view.fogDensity);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // The buffer keeps its name and only its storage is replaced, so the pointers recorded in the
    // constructor still hold.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_models.size() * sizeof(float)),
                 m_models.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is tested but not written, so overlapping discs both blend instead of one hiding the
    // other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Drawn just above the ground they lie on, whatever the depth precision at that distance.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must come back on: a later depth clear obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace render
