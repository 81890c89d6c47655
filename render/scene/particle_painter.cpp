#include "render/scene/particle_painter.hpp"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

const char* kVertex = R"(#version 300 es
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform float uTime;
uniform float uRadius;
uniform float uHeight;
uniform float uSize;
uniform float uFall;
uniform vec3 uWind;
uniform int uStreaks;
out vec2 vCorner;
out float vFade;
out float vDistance;

float hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }

// Wraps p into [-extent, extent) around zero.
vec3 wrapAround(vec3 p, vec3 extent) { return p - 2.0 * extent * floor((p + extent) / (2.0 * extent)); }

void main() {
    float id = float(gl_InstanceID);
    vec3 seed = vec3(hash(id + 0.17), hash(id * 1.31 + 7.3), hash(id * 0.73 + 19.1));
    float speed = 0.75 + 0.5 * hash(id + 41.0);
    vec3 box = vec3(uRadius, uHeight * 0.5, uRadius);
    vec3 start = (seed * 2.0 - 1.0) * box;
    vec3 drift = (uWind * speed - vec3(0.0, uFall * speed, 0.0)) * uTime;
    // Flakes sway as they fall; streaks keep straight.
    float phase = hash(id + 3.7) * 6.2831;
    vec3 sway = uStreaks == 1 ? vec3(0.0)
              : vec3(sin(uTime * 1.3 + phase), 0.0, cos(uTime * 1.1 + phase)) * 0.35;
    vec3 local = wrapAround(start + drift + sway - uEye, box);
    vec3 centre = uEye + local;

    int corner = gl_VertexID;
    vec2 c = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    vCorner = c;
    vec3 offset;
    if (uStreaks == 1) {
        vec3 along = length(uWind) > 0.01 ? normalize(uWind) : vec3(1.0, 0.0, 0.0);
        vec3 toEye = normalize(uEye - centre);
        vec3 side = normalize(cross(along, toEye) + vec3(1e-4));
        // A tenth of a second of travel: a short blur of dust, not a line across the view.
        float reach = 0.1 * length(uWind) * speed;
        offset = along * (c.x * reach * 0.5) + side * (c.y * uSize * 0.5);
    } else {
        offset = (uCamRight * c.x + uCamUp * c.y) * (uSize * 0.5);
    }
    // Thin out toward the edge of the column and right at the eye, so the wrap never shows.
    float r = length(local.xz) / uRadius;
    float y = abs(local.y) / box.y;
    // Streaks right in front of the lens would cross the whole screen: they fade in from a
    // few metres out.
    float nearest = uStreaks == 1 ? 4.0 : 0.4;
    vFade = (1.0 - smoothstep(0.7, 1.0, max(r, y))) *
            smoothstep(nearest, nearest * 2.5, length(local));
    vDistance = length(local);
    gl_Position = uViewProj * vec4(centre + offset, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in float vFade;
in float vDistance;
uniform vec4 uColor;
uniform highp int uStreaks;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    // Streaks: soft across, tapering to nothing at both ends.
    float across = 1.0 - vCorner.y * vCorner.y;
    float along = 1.0 - vCorner.x * vCorner.x;
    float shape = uStreaks == 1 ? across * across * along
                                : 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    float alpha = uColor.a * shape * vFade;
    if (alpha < 0.01) discard;
    vec3 color = mix(uFogColor, uColor.rgb, clamp(exp(-uFogDensity * vDistance), 0.0, 1.0));
    fragColor = vec4(color, alpha);
}
)";

void setVec(GLint location, const engine::Vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

ParticlePainter::ParticlePainter() {
    m_program.build("particles", kVertex, kFragment);
    glGenVertexArrays(1, &m_vao);
}

ParticlePainter::~ParticlePainter() {
    glDeleteVertexArrays(1, &m_vao);
}

int ParticlePainter::draw(const std::vector<ParticleItem>& fields, const ParticleView& view,
                          double time) {
    int calls = 0;
    for (const ParticleItem& item : fields) {
        const engine::ParticleField& f = *item.field;
        int count = std::clamp(f.count, 0, kMaxCount);
        if (count == 0 || f.radius <= 0 || f.height <= 0 || f.size <= 0) {
            continue;
        }
        if (calls == 0) {
            m_program.use();
            glUniformMatrix4fv(m_program.uniform("uViewProj"), 1, GL_FALSE,
                               view.viewProjection.data());
            setVec(m_program.uniform("uEye"), view.eye);
            setVec(m_program.uniform("uCamRight"), view.rotation.rotate({1, 0, 0}));
            setVec(m_program.uniform("uCamUp"), view.rotation.rotate({0, 1, 0}));
            // Wrapped so that float precision holds however long the game runs.
            glUniform1f(m_program.uniform("uTime"), static_cast<float>(std::fmod(time, 600.0)));
            glUniform3f(m_program.uniform("uFogColor"), view.fogColor.r, view.fogColor.g,
                        view.fogColor.b);
            glUniform1f(m_program.uniform("uFogDensity"), view.fogDensity);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(m_vao);
        }
        glUniform1f(m_program.uniform("uRadius"), f.radius);
        glUniform1f(m_program.uniform("uHeight"), f.height);
        glUniform1f(m_program.uniform("uSize"), f.size);
        glUniform1f(m_program.uniform("uFall"), f.fallSpeed);
        setVec(m_program.uniform("uWind"), f.wind);
        glUniform1i(m_program.uniform("uStreaks"),
                    f.style == engine::ParticleStyle::Streaks ? 1 : 0);
        glUniform4f(m_program.uniform("uColor"), f.color.r, f.color.g, f.color.b, f.color.a);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        ++calls;
    }
    if (calls > 0) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }
    return calls;
}

}  // namespace render
