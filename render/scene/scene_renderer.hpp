#pragma once
// Draws the 3D view of a frame: sky, every mesh renderer with its materials, the sun with its
// shadow map, the ambient gradient, point and spot lights and fog, seen from the camera that
// renders, with soft contact shadows under things where the sun casts no shadow map. Quality
// level 0 and 1 differ in shadow-map size, anti-aliasing and light count.
//
// The distant landscape (the snapshot's `horizon`) lies beyond a small device's far clip, so it
// has a projection of its own that reaches `kHorizonFarClip`, and the depth range is split: the
// camera's own range fills the front half and the horizon the back half. The scene is drawn
// front to back (the camera's range, the horizon behind it, the sky in what is left), so every
// horizon object stands behind everything the camera's range shows and no pixel is shaded twice.
// A camera that itself sees as far (a cut-scene's) draws the horizon in its own range and depth.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/services/log.hpp"
#include "engine/services/render_settings.hpp"
#include "render/platform/shader_program.hpp"
#include "render/scene/contact_shadow_painter.hpp"
#include "render/scene/frame_target.hpp"
#include "render/scene/gpu_mesh.hpp"
#include "render/scene/instance_batches.hpp"
#include "render/scene/material_library.hpp"
#include "render/scene/particle_painter.hpp"
#include "render/scene/scene_collector.hpp"
#include "render/scene/scene_shaders.hpp"
#include "render/scene/shadow_map.hpp"
#include "render/scene/texture_cache.hpp"

namespace render {

struct RenderQuality {
    int shadowMapSize = 1024;
    int samples = 0;  // multisample anti-aliasing
    int maxLights = 4;
    int roundSegments = 16;
    float shadowDistance = 60;  // metres of the view that cast shadows
    // Objects whose bounding radius is under this share of their distance are not drawn: about
    // two pixels across at quality 0, one above it.
    float smallestShown = 0.003f;
    // Round shapes whose radius is under this share of their distance (about 15 pixels across
    // at 720 lines) are drawn with `coarseSegments`.
    float coarseBelow = 0.025f;
    int coarseSegments = 8;

    static RenderQuality forLevel(int level);

    enum class Detail { Hidden, Coarse, Full };
    // How an object of bounding `radius` at `distance` from the eye is drawn.
    Detail detailFor(float radius, float distance) const;
};

// Where the view is seen from this frame (the renderer's camera, or the cab view in its rig).
struct ViewPose {
    engine::Vec3 position;
    engine::Quat rotation;
};

class SceneRenderer {
  public:
    // How far the horizon's projection reaches (a camera that sees further keeps its own).
    static constexpr float kHorizonFarClip = 1500;
    // Its near clip: nothing of the horizon comes this close, and the depth stays fine at 1 km.
    static constexpr float kHorizonNearClip = 2;

    // `texturesDir`: the build's textures folder (empty: every texture is made in memory).
    SceneRenderer(const MaterialLibrary& materials, engine::Log& log,
                  const std::filesystem::path& texturesDir = {});
    ~SceneRenderer();

    // Makes the textures of these materials (and the clouds) now, rather than on the first
    // frame that shows each: the scene's load does it behind its loading panel, so driving
    // into a new part of a level does not stall a frame reading textures.
    void prepareTextures(const std::vector<std::string>& materialNames);

    // Draws the frame into a `width` × `height` framebuffer; `time` drifts the clouds. Returns
    // false when no camera renders (the frame is cleared to black).
    bool render(const SceneSnapshot& scene, const engine::RenderSettings& settings,
                int qualityLevel, int width, int height, double time, const ViewPose* viewOverride);
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        long triangles = 0;
    };
    // What the last frame drew, shadow map included.
    const Stats& lastStats() const { return m_stats; }

  private:
    struct Frame;
    // Uniforms set for every batch, looked up once.
    struct BatchUniforms {
        GLint tint = -1, gloss = -1, emission = -1, meshMapping = -1, texScale = -1;
    };
    // The item's shape, round ones in full or in coarse detail.
    const GpuMesh& meshFor(const DrawItem& item, bool coarse);
    const GpuMesh& makeMesh(const std::string& shape, int segments, const DrawItem& item);
    // What a list of items is seen for: the camera's own range (which also finds the frame's
    // contact shadows), the horizon behind it, or the sun's shadow map (every size).
    enum class Seen { ByCamera, OnHorizon, BySun };
    // The items that can be seen through `viewProjection`, each with the mesh its distance from
    // the frame's eye calls for; valid until the next call. Except for the sun, those whose
    // radius is under `smallestShown` of their distance are dropped too.
    const std::vector<VisibleItem>& visible(const std::vector<DrawItem>& items,
                                            const Mat4& viewProjection, const Frame& frame,
                                            Seen seen);
    // The distant landscape, in the back half of the depth range, with the fog of its distance.
    void drawHorizon(const SceneSnapshot& scene, const Frame& frame);
    void drawShadows(const SceneSnapshot& scene, Frame& frame);
    void drawSky(const engine::RenderSettings& settings, const Frame& frame, double time);
    void setSceneUniforms(const SceneSnapshot& scene, const engine::RenderSettings& settings,
                          const Frame& frame);
    // The lights shaded this frame, nearest first; valid until the next call.
    const std::vector<const LightItem*>& pickLights(const SceneSnapshot& scene, const Frame& frame);
    void setLights(const std::vector<const LightItem*>& lights);
    // `batches` are some of `source`'s, whose buffer holds their instances.
    void drawBatches(const InstanceBatches& source, const std::vector<Batch>& batches,
                     bool withMaterials);
    void bindMaterial(const MaterialDef& def);

    const MaterialLibrary& m_materials;
    std::vector<const LightItem*> m_pickedLights;
    engine::Log& m_log;
    struct LitProgram {
        ShaderProgram program;
        BatchUniforms batch;
    };
    // The lit program for the sun's shadow mode and whether point lights shine, made when
    // first needed.
    // One program per shadow mode and number of point lights, built when first needed.
    LitProgram& litProgram(int shadowMode, int pointLights);
    std::unique_ptr<LitProgram> m_litPrograms[4][SceneShaders::kMaxLights + 1];
    LitProgram* m_lit = nullptr;
    ShaderProgram m_depth;
    ShaderProgram m_sky;
    GLuint m_emptyVao = 0;
    ShadowMap m_shadowMap;
    FrameTarget m_target;
    TextureCache m_textures;
    struct ShapeMeshes {
        const GpuMesh* full = nullptr;
        const GpuMesh* coarse = nullptr;
    };
    std::map<std::string, ShapeMeshes, std::less<>> m_shapes;
    std::vector<std::unique_ptr<GpuMesh>> m_meshes;  // what m_shapes points at
    std::vector<VisibleItem> m_visible;
    std::unique_ptr<InstanceBatches> m_batches;
    std::unique_ptr<InstanceBatches> m_horizonBatches;  // apart: the main pass's are in use
    std::unique_ptr<ParticlePainter> m_particles;
    std::unique_ptr<ContactShadowPainter> m_contactShadows;
    int m_meshSegments = 0;
    int m_coarseSegments = 0;
    std::set<std::string> m_reported;
    Stats m_stats;
};

}  // namespace render
