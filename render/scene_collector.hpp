#pragma once
// Walks the active objects once a frame (an inactive subtree is skipped whole) and gathers what
// the 3D view draws: every enabled mesh renderer with its world matrix and the lights. The
// camera is the engine's main camera, set by the view; UI canvases are left to the UI.

#include <functional>
#include <vector>

#include "engine/object.hpp"
#include "engine/parts/camera.hpp"
#include "engine/parts/light.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "engine/parts/particle_field.hpp"
#include "render/mat4.hpp"

namespace render {

struct DrawItem {
    const engine::MeshRenderer* renderer = nullptr;
    Mat4 model;
    engine::Vec3 scale;  // world scale, for textures mapped in metres
};

struct LightItem {
    const engine::Light* light = nullptr;
    engine::Vec3 position;
    engine::Vec3 direction;  // where the light shines (its object's forward)
};

struct ParticleItem {
    const engine::ParticleField* field = nullptr;
};

struct CameraItem {
    const engine::Camera* camera = nullptr;
    engine::Vec3 position;
    engine::Quat rotation;
};

struct SceneSnapshot {
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;  // point and spot lights
    LightItem sun;                  // the first directional light, if any
    std::vector<ParticleItem> particles;
    CameraItem camera;
};

class SceneCollector {
  public:
    // `forEachRoot` visits the scene's root objects and the survivors.
    static SceneSnapshot collect(
        const std::function<void(const std::function<void(engine::Object&)>&)>& forEachRoot);

  private:
    static void visit(engine::Object& obj, const Mat4& parent, const engine::Vec3& parentScale,
                      SceneSnapshot& out);
};

}  // namespace render
