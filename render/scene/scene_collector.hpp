#pragma once
// What the 3D view draws: every enabled mesh renderer on an active object outside the UI
// canvases with its world matrix, the lights, the particle fields and the camera. The list of
// renderers and their matrices is kept from frame to frame: a watch on each renderer hears when
// it moves or turns on or off, so a frame remakes only the matrices of what moved, plus those
// below an animator, whose motion poses them every frame. Renderers on an object tagged
// `kHorizonTag`, or below one, are the distant landscape: they are kept apart, in `horizon`, for
// the pass that draws them beyond the camera's far clip.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/parts/camera.hpp"
#include "engine/parts/light.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "engine/parts/particle_field.hpp"
#include "render/scene/mat4.hpp"

namespace render {

struct DrawItem {
    const engine::MeshRenderer* renderer = nullptr;
    Mat4 model;
    engine::Vec3 scale;  // world scale, for textures mapped in metres
    // What culling and batching read of `model`, worked out when it is made.
    engine::Vec3 centre;
    float radius = 0;       // of the bounding sphere
    bool mirrored = false;  // a negative scale turns the winding round

    void place(const Mat4& world, const engine::Vec3& worldScale);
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

// The tag of the distant landscape's root (static scenery that is never near the road).
inline constexpr const char* kHorizonTag = "Horizon";

struct SceneSnapshot {
    std::vector<DrawItem> items;    // everything drawn in the camera's own range
    std::vector<DrawItem> horizon;  // the distant landscape, drawn behind it
    std::vector<LightItem> lights;  // point and spot lights
    LightItem sun;                  // the first directional light, if any
    std::vector<ParticleItem> particles;
    CameraItem camera;
};

class SceneCollector {
  public:
    SceneCollector();
    ~SceneCollector();
    SceneCollector(const SceneCollector&) = delete;
    SceneCollector& operator=(const SceneCollector&) = delete;

    // The frame's snapshot of `tree`, valid until the next call. The renderers are gathered on
    // the first call and again whenever the tree's count of them differs from the one watched.
    const SceneSnapshot& collect(engine::SceneTree& tree);
    // The scene is about to go: stops watching everything.
    void clear();
    // `obj` is about to be destroyed: its renderers leave the list.
    void forget(const engine::Object& obj);

    // The world matrix of `obj`, with the poses of the animators above it, and its world scale.
    static Mat4 worldOf(const engine::Object& obj, engine::Vec3& scale);

  private:
    struct Watch;
    void gather(engine::SceneTree& tree);
    void activityChanged(Watch& watch);
    void moved(Watch& watch);
    void show(Watch& watch);
    void hide(Watch& watch);
    void refresh(Watch& watch);
    void collectLights(engine::SceneTree& tree);
    void collectParticles(engine::SceneTree& tree);

    SceneSnapshot m_snapshot;
    std::vector<std::unique_ptr<Watch>> m_watches;              // one per renderer in the tree
    std::unordered_map<const engine::Part*, size_t> m_watchOf;  // index into m_watches
    // The watches behind a list of the snapshot's items, slot for slot.
    struct Shelf {
        std::vector<Watch*> watches;
        std::vector<DrawItem>* items;
    };
    Shelf& shelfOf(const Watch& watch);
    Shelf m_shown{{}, &m_snapshot.items};
    Shelf m_horizon{{}, &m_snapshot.horizon};
    std::vector<Watch*> m_moved;  // shown, to be remade this frame
    std::vector<Watch*> m_posed;  // below an animator: remade every frame they are shown
    bool m_gathered = false;
};

}  // namespace render
