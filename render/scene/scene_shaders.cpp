/*
 * Supplies the GLSL text for three programs: lit surfaces, shadow depth and sky. The sources are
 * fixed literals, apart from the lit fragment shader, which is put together for a shadow mode and
 * light count. A vertex and fragment source work as a pair, so their `out` and `in` names and
 * types have to match. The lit and depth vertex shaders read position at location 0 and the model
 * matrix at 3 to 6, so one vertex layout can feed both.
 */
#include "render/scene/scene_shaders.hpp"

#include <string>

namespace render {

// The cofactor matrix equals the determinant times the inverse transpose, so a mirrored model
// would turn its normals inside out; multiplying by the determinant's sign turns them back. Box
// projection takes its size from `iScale`, not from the matrix, so the two must agree: a top face
// one unit wide with `iScale.x` of 4 spans 4 texture units before `uTexScale`. `aUv` counts only
// when `uMeshMapping` is 1. The shadow position is pushed 0.06 along the normal, while
// `gl_Position` uses the unmoved point.
const char* SceneShaders::litVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iScale;
layout(location = 8) in vec4 iOffset;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform int uMeshMapping;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix is the inverse transpose up to scale: right for any scaling.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = normalize(cof * aNormal) * sign(dot(m[0], cross(m[1], m[2])));
    vec2 uv;
    if (uMeshMapping == 1) {
        uv = aUv;
    } else {
        // Box projection in metres along the face's main axis: the same texel size at any scale.
        vec3 n = abs(aNormal);
        vec3 p = aPosition * iScale.xyz;
        uv = n.x > n.y && n.x > n.z ? p.zy : (n.y > n.z ? p.xz : p.xy);
    }
    vUv = uv * uTexScale + iOffset.xy;
    // Offset along the normal so lit faces do not shadow themselves.
    vShadow = uShadowMatrix * vec4(vWorld + vNormal * 0.06, 1.0);
    gl_Position = uViewProj * world;
}
)";
}

// `#version` has to be the first line of the source, so the defines follow it. `pointLights` must
// stay within 0 to 8, because the uniform arrays are sized by the shader's own `MAX_LIGHTS`, which
// has to match `kMaxLights`. Zero removes the light loop altogether, and a shadow mode other than
// 0, 1 or 2 takes the nine-tap path.
std::string SceneShaders::litFragment(int shadowMode, int pointLights) {
    // Variants rather than branches: a software rasterizer pays for every path it compiles in,
    // and for every turn of a loop whose length it cannot see, so the light count is built in.
    std::string defines = "#version 300 es\n#define SHADOW_MODE " + std::to_string(shadowMode) +
                          "\n#define POINT_LIGHTS " + std::to_string(pointLights) + "\n";
    // Points outside the shadow map count as lit, and shadows fade over the outer 8% of it so that
    // its border does not show. A point light falls off as the square of one minus squared
    // distance over squared range: at half range, 0.75 squared is about 0.56. Cone values are
    // compared with a cosine, which is at least -1, so an x of -1.5 or less marks a light without
    // a cone. The far fade starts at 1230 for a far clip of 1500 (share held at 0.82), but at 80
    // for one of 200 (share 0.4).
    return defines + R"(
precision highp float;
precision highp sampler2DShadow;
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uTint;
uniform float uGloss;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFarClip;
uniform vec3 uLightPos[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec3 uLightDir[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];
uniform float uLightRange[MAX_LIGHTS];
out vec4 fragColor;

float sunShadow() {
#if SHADOW_MODE == 0
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_MODE == 1
    float lit = texture(uShadowMap, p);
#elif SHADOW_MODE == 2
    // Soft: four hardware-filtered taps around the point.
    vec2 o = vec2(uShadowTexel * 0.75);
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-o.x, -o.y, 0.0)) +
                        texture(uShadowMap, p + vec3(o.x, -o.y, 0.0)) +
                        texture(uShadowMap, p + vec3(-o.x, o.y, 0.0)) +
                        texture(uShadowMap, p + vec3(o.x, o.y, 0.0)));
#else
    // Softer: a 3×3 grid of hardware-filtered taps.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, p + vec3(float(x), float(y), 0.0) * uShadowTexel * 1.2);
    lit /= 9.0;
#endif
    // Fade the shadow out toward the edge of the shadowed area.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = smoothstep(0.0, 0.08, min(edge.x, edge.y));
    return mix(1.0, lit, uShadowStrength * fade);
#endif
}

vec3 ambient(vec3 n) {
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                      : mix(uAmbientEquator, uAmbientGround, -n.y);
}

void main() {
    vec4 texel = texture(uTexture, vUv) * uTint;
    vec3 albedo = texel.rgb;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    toEye /= max(dist, 1e-4);
    vec3 l = -uSunDir;
    float shadow = sunShadow();
    float diffuse = max(dot(n, l), 0.0) * shadow;
    vec3 light = ambient(n) * 0.62 + uSunColor * diffuse;
    vec3 specular = vec3(0.0);
    if (uGloss > 0.0) {
        vec3 h = normalize(l + toEye);
        specular = uSunColor * (0.6 * uGloss * pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uGloss) * shadow);
    }
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uLightPos[i] - vWorld;
        float dl = length(d);
        vec3 ld = d / max(dl, 1e-4);
        float att = clamp(1.0 - (dl * dl) / (uLightRange[i] * uLightRange[i]), 0.0, 1.0);
        att *= att;
        if (uLightCone[i].x > -1.5) {
            att *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-ld, uLightDir[i]));
        }
        light += uLightColor[i] * max(dot(n, ld), 0.0) * att;
        if (uGloss > 0.0) {
            specular += uLightColor[i] * att * uGloss * pow(max(dot(n, normalize(ld + toEye)), 0.0), 32.0);
        }
    }
#endif
    vec3 color = albedo * light + specular + albedo * uEmission * 1.5;
    float fog = exp(-uFogDensity * dist);
    // Blend into the fog colour before the far clip so nothing pops out of view. A short far
    // clip (a small device's) fades over most of its range, so the land melts into the fog.
    float fadeFrom = uFarClip * clamp(uFarClip / 500.0, 0.3, 0.82);
    fog *= 1.0 - smoothstep(fadeFrom, uFarClip, dist);
    color = mix(uFogColor, color, clamp(fog, 0.0, 1.0));
    fragColor = vec4(color, texel.a);
}
)";
}

// The attribute locations must stay in step with `litVertex`, or shadows would be cast from other
// data than the surfaces drawn. No texture coordinates are passed on, so a mesh casts its whole
// shape whatever its texture's alpha.
const char* SceneShaders::depthVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";
}

// Depth is written without the shader's help. The colour goes nowhere when drawing into
// `ShadowMap`, whose framebuffer has its draw buffer set to none.
const char* SceneShaders::depthFragment() {
    return R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";
}

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), one triangle that covers the whole view. With z equal to w it lands at the far end of
// the depth range, so the depth test must accept equal values for it to show over a cleared depth
// of 1.
const char* SceneShaders::skyVertex() {
    return R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// The view ray runs between the pixel's points on the near and far planes, each divided by its own
// w. Below the horizon the ground colour is reached in full at a `dir.y` of -0.25. More `uClouds`
// lowers the threshold on the cloud texture: at 0.5 cover starts at 0.625 and is full at 0.825, at
// 1 it runs from 0.25 to 0.6. Adding 0.12 to the height keeps the cloud coordinates finite near
// the horizon. Order matters: clouds cover stars and sun, and haze is laid over them all.
const char* SceneShaders::skyFragment() {
    return R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSun;
uniform float uStars;
uniform float uClouds;
uniform vec3 uFogColor;
uniform float uHaze;
uniform sampler2D uCloudTexture;
uniform vec2 uCloudDrift;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float h = dir.y;
    vec3 color = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55))
                          : mix(uHorizon, uGround, pow(min(-h * 4.0, 1.0), 0.7));
    if (uStars > 0.0 && h > 0.0) {
        // One possible star a cell of the sky, a small round point at its middle.
        vec3 g = dir * 260.0;
        vec3 cell = floor(g);
        float s = hash(cell);
        float d = length(fract(g) - 0.5);
        float star = step(0.985, s) * smoothstep(0.32, 0.05, d) * (0.5 + 0.5 * fract(s * 91.0));
        color += vec3(star * uStars * smoothstep(0.0, 0.3, h));
    }
    float sunDot = max(dot(dir, -uSunDir), 0.0);
    color += uSunColor * uSun * (pow(sunDot, 900.0) * 3.0 + pow(sunDot, 12.0) * 0.22);
    if (uClouds > 0.0 && h > 0.0) {
        vec2 uv = dir.xz / (h + 0.12) * 0.35 + uCloudDrift;
        float c = texture(uCloudTexture, uv).r;
        float cover = smoothstep(1.0 - uClouds * 0.75, 1.05 - uClouds * 0.45, c);
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.55 + 0.35 * uSun) * (0.75 + 0.35 * c);
        color = mix(color, cloud, cover * smoothstep(0.0, 0.12, h) * 0.9);
    }
    // Distant haze: the fog colour takes over toward the horizon.
    float haze = uHaze * (1.0 - smoothstep(0.0, 0.25, abs(h)));
    color = mix(color, uFogColor, haze);
    fragColor = vec4(color, 1.0);
}
)";
}

}  // namespace render
