/*
 * Turns one scene snapshot into a finished frame: derive the frame's matrices and fog, draw the
 * shadow map, then the opaque scene, horizon, sky, contact shadows, transparent batches and
 * particles, and resolve the target. The order is binding, since the shadow pass decides the
 * shadow mode that selects the lit program and whether contact shadows are collected. Each list of
 * items is culled by `visible`, grouped by an `InstanceBatches` and issued by `drawBatches`. The
 * passes share GL state and scratch members: `m_visible` is refilled by each cull, `m_batches`
 * serves the shadow casters before the camera's items, and `m_lit` must be chosen before anything
 * sets lit uniforms.
 */
#include "render/scene/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/scene/frustum.hpp"
#include "render/scene/scene_shaders.hpp"

namespace render {

using engine::Color;
using engine::Vec3;

// Level 0 and anything below it keep the defaults of the struct, and level 1 and anything above it
// get the values here. `maxLights` must not exceed `SceneShaders::kMaxLights`, because the number
// of lights picked indexes `m_litPrograms`.
RenderQuality RenderQuality::forLevel(int level) {
    RenderQuality q;
    if (level >= 1) {
        q.shadowMapSize = 2048;
        q.samples = 4;
        q.maxLights = SceneShaders::kMaxLights;
        q.roundSegments = 28;
        q.shadowDistance = 90;
        q.smallestShown = 0.0015f;
        q.coarseBelow = 0.02f;
        q.coarseSegments = 12;
    }
    return q;
}

// Both tests compare the radius with a share of the distance, so no division is needed and a
// distance of zero gives Full. With the default shares a radius of 0.5 is Full at 10 (0.5 against
// 0.25), Coarse at 100 (0.5 is over 0.3 but under 2.5) and Hidden at 200 (under 0.6).
RenderQuality::Detail RenderQuality::detailFor(float radius, float distance) const {
    if (radius < distance * smallestShown) {
        return Detail::Hidden;
    }
    return radius < distance * coarseBelow ? Detail::Coarse : Detail::Full;
}

// What `render` works out once and hands to each pass. `drawShadows` alone takes it as non-const:
// it fills in the shadow mode and the two light matrices, and when it returns early the mode stays
// 0, which the later passes read as "no shadow map".
struct SceneRenderer::Frame {
    RenderQuality quality;
    Mat4 view, projection, viewProjection;
    Mat4 horizonViewProjection;
    float horizonFarClip = SceneRenderer::kHorizonFarClip;
    float horizonFogDensity = 0;
    // A camera that sees as far as the horizon reaches (a cut-scene's) draws it in its own range
    // and depth, so that the far ground and what stands on it hide the hills' feet as they should.
    bool horizonInRange = false;
    // Zero when the settings turn fog off, so the lit shader needs no separate switch.
    float fogDensity = 0;
    Vec3 eye;
    engine::Quat rotation;
    float farClip = 1000;
    int shadowMode = 0;  // 0 none, 1 hard, 2 soft, 3 softer
    // Takes a world position to the shadow map's 0 to 1 coordinates and depth;
    // `lightViewProjection` stops at clip space and is what the casters are drawn and culled with.
    Mat4 shadowMatrix;
    Mat4 lightViewProjection;
};

namespace {

constexpr int kMaterialTextureSize = 256;

// The horizon takes this share of the fog's density: under the full fog, hills some 500 m off
// would be a tenth of their colour, lost in the haze, where they should stand in it as a skyline.
constexpr float kHorizonFogShare = 0.3f;

// The split of the depth range between the camera's own range and the horizon behind it.
constexpr float kHorizonDepthFrom = 0.5f;

void useCameraDepthRange() {
    glDepthRangef(0, kHorizonDepthFrom);
}
void useHorizonDepthRange() {
    glDepthRangef(kHorizonDepthFrom, 1);
}

void setColor(GLint location, const Color& c, float scale = 1) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

void setVec(GLint location, const Vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

// Built by appending: GCC 12 at -O3 reports a false -Wrestrict on `"[" + std::to_string(i)`.
std::string arrayUniform(const char* name, size_t index) {
    // For example "uLightPos" and 2 give "uLightPos[2]", the name GL knows an array element by.
    std::string text = name;
    text += '[';
    text += std::to_string(index);
    text += ']';
    return text;
}

// How far the sky's horizon band turns to fog. A short far clip fades the land into fog well
// before the horizon, so the sky behind it must be nearly fog too, or the land ends in a seam.
float skyHaze(const engine::RenderSettings& settings, float farClip) {
    // The larger of two estimates wins. With density 0.005 and a far clip of 300, density gives 1
    // - exp(-0.9), about 0.59, and the short clip gives 0.5, so the haze is 0.59. With density
    // 0.002 and a far clip of 150 they are about 0.16 and 0.75, so the clip decides. From 600 on,
    // the second term is 0.
    if (!settings.fog) {
        return 0;
    }
    float byDensity = std::clamp(1 - std::exp(-settings.fogDensity * farClip * 0.6f), 0.0f, 0.85f);
    float byShortClip = std::clamp(1 - farClip / 600.0f, 0.0f, 0.92f);
    return std::max(byDensity, byShortClip);
}

}  // namespace

// Needs a current GL context, as it builds programs and makes a vertex array. `materials` and
// `log` are kept by reference and must outlive the renderer. The lit programs are left to
// `litProgram`, since which variants are wanted depends on the scene.
SceneRenderer::SceneRenderer(const MaterialLibrary& materials, engine::Log& log,
                             const std::filesystem::path& texturesDir)
    : m_materials(materials), m_log(log), m_textures(kMaterialTextureSize, texturesDir) {
    m_depth.build("shadow depth", SceneShaders::depthVertex(), SceneShaders::depthFragment());
    m_sky.build("sky", SceneShaders::skyVertex(), SceneShaders::skyFragment());
    glGenVertexArrays(1, &m_emptyVao);
    m_batches = std::make_unique<InstanceBatches>();
    m_horizonBatches = std::make_unique<InstanceBatches>();
    m_particles = std::make_unique<ParticlePainter>();
    m_contactShadows = std::make_unique<ContactShadowPainter>();
}

// The GL context must still be current here.
SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &m_emptyVao);
}

// `shadowMode` must be 0 to 3 and `pointLights` 0 to `kMaxLights`, the bounds of the table. A
// combination met for the first time is built in the middle of the frame and then kept for the
// renderer's life.
SceneRenderer::LitProgram& SceneRenderer::litProgram(int shadowMode, int pointLights) {
    auto& slot = m_litPrograms[shadowMode][pointLights];
    if (!slot) {
        slot = std::make_unique<LitProgram>();
        slot->program.build("lit", SceneShaders::litVertex(),
                            SceneShaders::litFragment(shadowMode, pointLights));
        ShaderProgram& p = slot->program;
        // The initializer goes by position, so this order must match the members of
        // `BatchUniforms`.
        slot->batch = {p.uniform("uTint"), p.uniform("uGloss"), p.uniform("uEmission"),
                       p.uniform("uMeshMapping"), p.uniform("uTexScale")};
    }
    return *slot;
}

// Meshes are shared by shape name, with one slot for each detail, filled on first use. An unknown
// shape is kept under its own name too, so its box is not remade every frame.
const GpuMesh& SceneRenderer::meshFor(const DrawItem& item, bool coarse) {
    const std::string& shape = item.renderer->shape;
    auto it = m_shapes.find(shape);
    if (it == m_shapes.end()) {
        it = m_shapes.emplace(shape, ShapeMeshes{}).first;
    }
    ShapeMeshes& meshes = it->second;
    const GpuMesh*& slot = coarse ? meshes.coarse : meshes.full;
    if (slot == nullptr) {
        slot = &makeMesh(shape, coarse ? m_coarseSegments : m_meshSegments, item);
    }
    return *slot;
}

// The mesh is owned through a pointer in `m_meshes`, so the reference returned stays good as the
// vector grows; it ends when `render` clears the meshes on a change of segment counts.
const GpuMesh& SceneRenderer::makeMesh(const std::string& shape, int segments,
                                       const DrawItem& item) {
    std::optional<PrimitiveMesh> mesh = PrimitiveMesh::make(shape, segments);
    if (!mesh) {
        std::string path = item.renderer->object().path();
        // The set keeps an object from being logged again when its shape is made a second time, in
        // the other detail or after a change of quality.
        if (m_reported.insert(path).second) {
            m_log.error(path + ": MeshRenderer shape \"" + shape + "\": expected " +
                        PrimitiveMesh::knownShapes() + "; drawn as a box");
        }
        mesh = PrimitiveMesh::box();
    }
    m_meshes.push_back(std::make_unique<GpuMesh>(*mesh));
    return *m_meshes.back();
}

// Each call starts from zeroed statistics, so a frame without a camera reports nothing drawn.
// Drawing ends with framebuffer 0 bound and the viewport at full size, ready for whatever is drawn
// over the view.
bool SceneRenderer::render(const SceneSnapshot& scene, const engine::RenderSettings& settings,
                           int qualityLevel, int width, int height, double time,
                           const ViewPose* viewOverride) {
    m_stats = {};
    Frame frame;
    frame.quality = RenderQuality::forLevel(qualityLevel);
    // `m_shapes` points into `m_meshes`, so the two are emptied together. The first frame comes
    // through here as well, since the counts start at 0, and that sets them before any mesh is
    // made.
    if (frame.quality.roundSegments != m_meshSegments ||
        frame.quality.coarseSegments != m_coarseSegments) {
        m_shapes.clear();
        m_meshes.clear();
        m_meshSegments = frame.quality.roundSegments;
        m_coarseSegments = frame.quality.coarseSegments;
    }
    const engine::Camera* camera = scene.camera.camera;
    if (camera == nullptr || width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, std::max(width, 1), std::max(height, 1));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return false;
    }
    // The override replaces only the position and rotation. Field of view and clip distances still
    // come from the scene's camera, so an override without a camera draws nothing.
    frame.eye = viewOverride != nullptr ? viewOverride->position : scene.camera.position;
    frame.rotation = viewOverride != nullptr ? viewOverride->rotation : scene.camera.rotation;
    // Keeps some depth between the clip planes: a near clip of 0.3 with a far clip of 0 gives 1.3.
    // The near plane itself is held at 0.01 or more below, because a perspective projection cannot
    // start at zero.
    frame.farClip = std::max(camera->farClip, camera->nearClip + 1);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    frame.view = Mat4::view(frame.eye, frame.rotation);
    frame.projection = Mat4::perspective(camera->fieldOfView, aspect,
                                         std::max(camera->nearClip, 0.01f), frame.farClip);
    frame.viewProjection = frame.projection * frame.view;
    frame.fogDensity = settings.fog ? settings.fogDensity : 0;
    // With a far clip of 400 the horizon gets its own projection from 2 to 1500 and a fog density
    // of 0.01 becomes 0.003; with a far clip of 2000 it takes the camera's matrix and the full
    // 0.01.
    frame.horizonInRange = frame.farClip >= kHorizonFarClip;
    frame.horizonFarClip = frame.horizonInRange ? frame.farClip : kHorizonFarClip;
    frame.horizonFogDensity = frame.fogDensity * (frame.horizonInRange ? 1 : kHorizonFogShare);
    frame.horizonViewProjection =
        frame.horizonInRange
            ? frame.viewProjection
            : Mat4::perspective(camera->fieldOfView, aspect, kHorizonNearClip, kHorizonFarClip) *
                  frame.view;

    // Comes before `m_target.begin`, since it binds the shadow map for writing, and before the lit
    // program is picked, since it sets `frame.shadowMode`.
    drawShadows(scene, frame);

    m_target.begin(width, height, frame.quality.samples);
    Color fog = settings.fogColor;
    glClearColor(fog.r, fog.g, fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<const LightItem*>& lights = pickLights(scene, frame);
    // The program is compiled for an exact number of lights, so the lights are picked first, and
    // `setLights` must be given the same list.
    m_lit = &litProgram(frame.shadowMode, static_cast<int>(lights.size()));
    setSceneUniforms(scene, settings, frame);
    setLights(lights);
    // Refills the batches that the shadow pass has just drawn from, so the casters must be
    // finished with by now. This cull also collects the contact shadows drawn further down.
    m_batches->build(visible(scene.items, frame.viewProjection, frame, Seen::ByCamera), m_materials,
                     frame.eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    useCameraDepthRange();
    drawBatches(*m_batches, m_batches->opaque(), true);
    drawHorizon(scene, frame);
    // The sky goes after the opaque scene so that only the pixels it shows are shaded; it lies
    // at the very back, behind the horizon.
    useHorizonDepthRange();
    drawSky(settings, frame, time);
    // Contact shadows, transparent batches and particles belong to the camera's range again; left
    // in the back half they would fail the depth test against the ground in front.
    useCameraDepthRange();
    m_stats.drawCalls += m_contactShadows->draw(
        {frame.viewProjection, frame.eye, settings.fog ? settings.fogDensity : 0});
    // `drawBatches` writes its uniforms to whichever program is bound, so the lit one is bound
    // again after the contact shadows' painter has run.
    m_lit->program.use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against the opaque depth but do not write their own, or one
    // would cut out another drawn after it. Writes must be on again by the end of the frame,
    // because `glClear` obeys the depth mask and the shadow pass clears before setting it.
    glDepthMask(GL_FALSE);
    drawBatches(*m_batches, m_batches->transparent(), true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m_stats.drawCalls += m_particles->draw(scene.particles,
                                           {frame.viewProjection, frame.eye, frame.rotation, fog,
                                            settings.fog ? settings.fogDensity : 0},
                                           time);
    // `drawBatches` leaves the winding as its last batch needed it. The full depth range matters
    // to the next frame's shadow pass, which does not set one and whose matrix assumes depths from
    // 0 to 1.
    glFrontFace(GL_CCW);
    glDepthRangef(0, 1);
    m_target.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    return true;
}

// The result points into `items` and at cached meshes, and lives in `m_visible`, so build the
// batches from it before culling another list. Detail is measured from the eye even for the sun's
// pass, so an object's shadow is cast by the same mesh the camera shows.
const std::vector<VisibleItem>& SceneRenderer::visible(const std::vector<DrawItem>& items,
                                                       const Mat4& viewProjection,
                                                       const Frame& frame, Seen seen) {
    Frustum frustum(viewProjection);
    m_visible.clear();
    bool allSizes = seen == Seen::BySun;
    bool lookForContactShadows = seen == Seen::ByCamera && frame.shadowMode == 0;
    // Cleared only for the camera's cull: the horizon's comes later in the frame, before the
    // contact shadows are drawn, and must not empty them.
    if (seen == Seen::ByCamera) {
        m_contactShadows->clear();
    }
    for (const DrawItem& item : items) {
        if (!frustum.intersectsSphere(item.centre, item.radius)) {
            continue;
        }
        RenderQuality::Detail detail =
            frame.quality.detailFor(item.radius, engine::distance(item.centre, frame.eye));
        if (detail == RenderQuality::Detail::Hidden && !allSizes) {
            continue;
        }
        // Contact shadows stand in for the shadow map: none when the sun casts one.
        if (ContactShadowPainter::isContactShadow(item)) {
            if (lookForContactShadows) {
                m_contactShadows->add(item);
            }
            continue;
        }
        // A Hidden item gets this far only in the sun's pass, where it casts its shadow with the
        // coarse mesh.
        bool coarse = detail != RenderQuality::Detail::Full;
        m_visible.push_back({&item, &meshFor(item, coarse)});
    }
    return m_visible;
}

void SceneRenderer::drawShadows(const SceneSnapshot& scene, Frame& frame) {
    const engine::Light* sun = scene.sun.light;
    if (sun == nullptr || sun->shadows == "none" || sun->shadowStrength <= 0) {
        return;
    }
    // Any value other than "none" and "soft" gives hard shadows; the softest mode is kept for
    // quality levels with multisampling.
    frame.shadowMode = sun->shadows != "soft" ? 1 : frame.quality.samples > 1 ? 3 : 2;
    m_shadowMap.ensure(frame.quality.shadowMapSize);
    float reach = frame.quality.shadowDistance;
    Vec3 lightDir = scene.sun.direction.normalized();
    // The shadowed square is centred ahead of the eye, 27 units at a reach of 60, so that little
    // of the map is spent on what lies behind the view.
    Vec3 centre = frame.eye + frame.rotation.rotate({0, 0, 1}) * (reach * 0.45f);
    engine::Quat lightRot = engine::Quat::lookRotation(lightDir);
    // Snap the centre to whole shadow texels so the edges do not crawl as the camera moves.
    float texel = 2 * reach * 0.6f / static_cast<float>(frame.quality.shadowMapSize);
    Vec3 right = lightRot.rotate({1, 0, 0}), up = lightRot.rotate({0, 1, 0});
    float cx = std::floor(centre.dot(right) / texel) * texel;
    float cy = std::floor(centre.dot(up) / texel) * texel;
    // Left unsnapped, since a shift along the light's direction does not move the texels sideways.
    float cz = centre.dot(lightDir);
    Vec3 snapped = right * cx + up * cy + lightDir * cz;
    // The light's eye stands 300 units back along its direction with a depth of 1 to 600, so
    // casters up to about 300 units either side of the centre are caught.
    Mat4 lightView = Mat4::view(snapped - lightDir * 300.0f, lightRot);
    Mat4 lightProj = Mat4::orthographic(reach * 0.6f, reach * 0.6f, 1, 600);
    frame.lightViewProjection = lightProj * lightView;
    Mat4 bias;
    // Column by column, halves and then adds a half, taking clip coordinates of -1 to 1 to the 0
    // to 1 of a texture lookup: -1 becomes 0 and 1 stays 1.
    bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    frame.shadowMatrix = bias * frame.lightViewProjection;

    m_shadowMap.bindForWriting();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides of a surface cast. The polygon offset pushes the stored depth back a little so
    // that lit surfaces do not shadow themselves; it is turned off afterwards, or the scene's own
    // depths would shift as well.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    m_depth.use();
    glUniformMatrix4fv(m_depth.uniform("uLightViewProj"), 1, GL_FALSE,
                       frame.lightViewProjection.data());
    m_batches->buildShadowCasters(
        visible(scene.items, frame.lightViewProjection, frame, Seen::BySun), m_materials);
    drawBatches(*m_batches, m_batches->opaque(), false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Expects the lit program bound with the scene's uniforms and changes only the three that differ,
// putting them back at the end for the transparent batches still to come. The depth range is not
// put back: `render` sets it for the sky straight after.
void SceneRenderer::drawHorizon(const SceneSnapshot& scene, const Frame& frame) {
    if (scene.horizon.empty()) {
        return;
    }
    m_horizonBatches->build(
        visible(scene.horizon, frame.horizonViewProjection, frame, Seen::OnHorizon), m_materials,
        frame.eye);
    if (m_horizonBatches->opaque().empty() && m_horizonBatches->transparent().empty()) {
        return;
    }
    ShaderProgram& lit = m_lit->program;
    glUniformMatrix4fv(lit.uniform("uViewProj"), 1, GL_FALSE, frame.horizonViewProjection.data());
    glUniform1f(lit.uniform("uFarClip"), frame.horizonFarClip);
    glUniform1f(lit.uniform("uFogDensity"), frame.horizonFogDensity);
    if (!frame.horizonInRange) {
        useHorizonDepthRange();
    }
    drawBatches(*m_horizonBatches, m_horizonBatches->opaque(), true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(*m_horizonBatches, m_horizonBatches->transparent(), true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUniformMatrix4fv(lit.uniform("uViewProj"), 1, GL_FALSE, frame.viewProjection.data());
    glUniform1f(lit.uniform("uFarClip"), frame.farClip);
    glUniform1f(lit.uniform("uFogDensity"), frame.fogDensity);
}

// Draws one triangle without vertex data; its shader works out view directions from the inverse
// matrix. An empty vertex array is bound because core profiles refuse to draw without one. Depth
// is tested but not written, so only pixels still uncovered are shaded, and the lit program is
// bound again on leaving.
void SceneRenderer::drawSky(const engine::RenderSettings& settings, const Frame& frame,
                            double time) {
    SkyLook sky = m_materials.sky(settings.sky.name);
    m_sky.use();
    Mat4 inv = frame.viewProjection.inverse();
    glUniformMatrix4fv(m_sky.uniform("uInverseViewProj"), 1, GL_FALSE, inv.data());
    setColor(m_sky.uniform("uTop"), sky.top);
    setColor(m_sky.uniform("uHorizon"), sky.horizon);
    setColor(m_sky.uniform("uGround"), sky.ground);
    glUniform1f(m_sky.uniform("uSun"), sky.sun);
    glUniform1f(m_sky.uniform("uStars"), sky.stars);
    glUniform1f(m_sky.uniform("uClouds"), sky.clouds);
    setColor(m_sky.uniform("uFogColor"), settings.fogColor);
    glUniform1f(m_sky.uniform("uHaze"), skyHaze(settings, frame.farClip));
    // Wrapped while still a double, so a long session does not lose precision in the float: the
    // drift runs from 0 to 1 every 250 seconds, and at 300 seconds it is 0.2.
    glUniform2f(m_sky.uniform("uCloudDrift"), static_cast<float>(std::fmod(time * 0.004, 1.0)), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_textures.clouds());
    glUniform1i(m_sky.uniform("uCloudTexture"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    m_lit->program.use();
}

void SceneRenderer::setSceneUniforms(const SceneSnapshot& scene,
                                     const engine::RenderSettings& settings, const Frame& frame) {
    ShaderProgram& lit = m_lit->program;
    lit.use();
    glUniformMatrix4fv(lit.uniform("uViewProj"), 1, GL_FALSE, frame.viewProjection.data());
    glUniformMatrix4fv(lit.uniform("uShadowMatrix"), 1, GL_FALSE, frame.shadowMatrix.data());
    setVec(lit.uniform("uEye"), frame.eye);
    const engine::Light* sun = scene.sun.light;
    // Without a sun the direction is arbitrary but still of unit length, and the black colour at
    // zero intensity takes away its light.
    Vec3 sunDir =
        sun != nullptr ? scene.sun.direction.normalized() : Vec3{0.3f, -1, 0.4f}.normalized();
    setVec(lit.uniform("uSunDir"), sunDir);
    setColor(lit.uniform("uSunColor"), sun != nullptr ? sun->color : Color{0, 0, 0, 1},
             sun != nullptr ? sun->intensity * 0.85f : 0);
    glUniform1f(lit.uniform("uShadowStrength"),
                sun != nullptr ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0);
    // The size is held at 1 or more to avoid dividing by zero when no shadow map has been made.
    glUniform1f(lit.uniform("uShadowTexel"),
                1.0f / static_cast<float>(std::max(m_shadowMap.size(), 1)));
    setColor(lit.uniform("uAmbientSky"), settings.ambientSky);
    setColor(lit.uniform("uAmbientEquator"), settings.ambientEquator);
    setColor(lit.uniform("uAmbientGround"), settings.ambientGround);
    setColor(lit.uniform("uFogColor"), settings.fogColor);
    glUniform1f(lit.uniform("uFogDensity"), frame.fogDensity);
    glUniform1f(lit.uniform("uFarClip"), frame.farClip);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap.texture());
    glUniform1i(lit.uniform("uShadowMap"), 1);
    glUniform1i(lit.uniform("uTexture"), 0);
    // Unit 0 must be left active, because `bindMaterial` binds to whichever unit is current.
    glActiveTexture(GL_TEXTURE0);
}

const std::vector<const LightItem*>& SceneRenderer::pickLights(const SceneSnapshot& scene,
                                                               const Frame& frame) {
    // A light whose reach lies outside the view, or so far off that what it lights is a few
    // pixels, is left out; a frame with none left uses the program without the per-pixel loop.
    constexpr float kFarReaches = 6;
    Frustum frustum(frame.viewProjection);
    std::vector<const LightItem*>& lights = m_pickedLights;  // kept between frames: no allocation
    lights.clear();
    for (const LightItem& l : scene.lights) {
        float reach = l.light->range;
        // A light of range 10 is kept while it is less than 70 units from the eye and its sphere
        // touches the view; one with no range or intensity never counts.
        if (l.light->intensity > 0 && reach > 0 &&
            engine::distance(l.position, frame.eye) < reach * (1 + kFarReaches) &&
            frustum.intersectsSphere(l.position, reach)) {
            lights.push_back(&l);
        }
    }
    std::sort(lights.begin(), lights.end(), [&](const LightItem* a, const LightItem* b) {
        return engine::distance(a->position, frame.eye) < engine::distance(b->position, frame.eye);
    });
    // Sorting comes first so that the cut drops the furthest lights. The pointers refer to the
    // snapshot's lights and are good only as long as it is.
    lights.resize(std::min(lights.size(), static_cast<size_t>(frame.quality.maxLights)));
    return lights;
}

void SceneRenderer::setLights(const std::vector<const LightItem*>& lights) {
    ShaderProgram& p = m_lit->program;
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightItem& l = *lights[i];
        setVec(p.uniform(arrayUniform("uLightPos", i).c_str()), l.position);
        setColor(p.uniform(arrayUniform("uLightColor", i).c_str()), l.light->color,
                 l.light->intensity);
        setVec(p.uniform(arrayUniform("uLightDir", i).c_str()), l.direction.normalized());
        glUniform1f(p.uniform(arrayUniform("uLightRange", i).c_str()), l.light->range);
        GLint cone = p.uniform(arrayUniform("uLightCone", i).c_str());
        if (l.light->type == "spot") {
            // `spotAngle` is the full angle in degrees, so dividing by 360 gives half of it in
            // radians. An angle of 60 gives an outer cosine of cos 30°, about 0.87, and an inner
            // one at 70% of that half, cos 21°, about 0.93.
            float half = l.light->spotAngle * 3.14159265f / 360.0f;
            glUniform2f(cone, std::cos(half), std::cos(half * 0.7f));
        } else {
            // No cosine goes below -1, so every direction lies inside a cone of -2 and a point
            // light shines all round.
            glUniform2f(cone, -2, -2);
        }
    }
}

void SceneRenderer::prepareTextures(const std::vector<std::string>& materialNames) {
    for (const std::string& name : materialNames) {
        // Called for its effect on the cache; the texture returned is not needed yet.
        m_textures.material(m_materials.find(name));
    }
    m_textures.clouds();
}

void SceneRenderer::bindMaterial(const MaterialDef& def) {
    glBindTexture(GL_TEXTURE_2D, m_textures.material(def));
    // A textured material sends white and only its own alpha, so a colour of (0.5, 0.2, 0.1, 0.4)
    // reaches the shader as (1, 1, 1, 0.4). The None and Sky kinds send their colour whole.
    bool textured = def.texture != TextureKind::None && def.texture != TextureKind::Sky;
    Color tint = textured ? Color{1, 1, 1, def.color.a} : def.color;
    const BatchUniforms& u = m_lit->batch;
    glUniform4f(u.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform1f(u.gloss, def.gloss);
    glUniform1f(u.emission, def.emission);
    glUniform1i(u.meshMapping, def.meshMapping ? 1 : 0);
    glUniform2f(u.texScale, def.tiling[0], def.tiling[1]);
}

void SceneRenderer::drawBatches(const InstanceBatches& source, const std::vector<Batch>& batches,
                                bool withMaterials) {
    for (const Batch& b : batches) {
        // The shadow pass skips all of this: the depth program is bound, `m_lit` is still null on
        // the first frame, and the culling it turned off must stay off.
        if (withMaterials) {
            bindMaterial(*b.material);
            // The view mirrors Z, so front faces wind the other way on screen; a mirrored
            // object turns them back.
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
            if (b.twoSided) {
                glDisable(GL_CULL_FACE);
            }
        }
        b.mesh->bind();
        source.bindInstances(b);
        const SubMesh& part = b.mesh->subMeshes()[b.subMesh];
        b.mesh->draw(part, static_cast<int>(b.count));
        ++m_stats.drawCalls;
        m_stats.instances += static_cast<int>(b.count);
        // Three indices make a triangle, so 36 indices drawn for 10 instances count as 120.
        m_stats.triangles += static_cast<long>(part.indexCount / 3) * b.count;
        if (withMaterials && b.twoSided) {
            glEnable(GL_CULL_FACE);
        }
    }
}

}  // namespace render
