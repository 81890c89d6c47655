/*
 * Keeps a list of things to draw in step with the scene tree, without working out every matrix on
 * each call. Each mesh renderer gets a Watch: a change of activity adds or removes its draw item
 * at once, while a move is queued until the next collect(). Lights, particles and the camera are
 * read afresh by each collect(). The snapshot it returns belongs to the collector and changes with
 * later calls and notices. Its items point to renderers they do not own, so forget() has to run
 * while an object's parts still exist.
 */
#include "render/scene/scene_collector.hpp"

#include <algorithm>

#include "engine/core/part_watch.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/ui_rect.hpp"
#include "render/scene/frustum.hpp"
#include "render/scene/motion_pose.hpp"

namespace render {

namespace {

// A canvas and everything below it belong to the UI.
bool inCanvas(const engine::Object& obj) {
    for (const engine::Object* o = &obj; o != nullptr; o = o->parent()) {
        if (o->get<engine::Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

bool inHorizon(const engine::Object& obj) {
    for (const engine::Object* o = &obj; o != nullptr; o = o->parent()) {
        if (o->tag() == kHorizonTag) {
            return true;
        }
    }
    return false;
}

// Starts at the parent, because worldOf applies an animator's offset only to objects below it, not
// to the animator's own object.
bool belowAnimator(const engine::Object& obj) {
    for (const engine::Object* o = obj.parent(); o != nullptr; o = o->parent()) {
        if (o->get<engine::Animator>() != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Ties one renderer to its place in the lists. The three flags are worked out once, at
// construction, whereas drawn() reads the enabled and active states each time.
struct SceneCollector::Watch : engine::PartWatch {
    Watch(SceneCollector& collector, const engine::MeshRenderer& part)
        : owner(collector),
          renderer(part),
          inUi(inCanvas(part.object())),
          horizon(inHorizon(part.object())),
          posed(belowAnimator(part.object())) {}

    bool drawn() const {
        return !inUi && renderer.enabled() && renderer.object().activeInHierarchy();
    }

    SceneCollector& owner;
    const engine::MeshRenderer& renderer;
    const bool inUi;
    const bool horizon;
    const bool posed;
    size_t slot = kNone;  // in its shelf and the snapshot's list behind it
    bool queued = false;  // in m_moved
    static constexpr size_t kNone = static_cast<size_t>(-1);

  private:
    void moved() override { owner.moved(*this); }
    void activityChanged() override { owner.activityChanged(*this); }
};

void DrawItem::place(const Mat4& world, const engine::Vec3& worldScale) {
    model = world;
    scale = worldScale;
    centre = world.transformPoint({0, 0, 0});
    radius = Frustum::unitRadius(world);
    // A negative determinant means the matrix turns the winding of triangles around: a scale of
    // (-1, 1, 1) does, (-1, -1, 1) does not.
    mirrored = world.determinant3() < 0;
}

SceneCollector::SceneCollector() = default;

SceneCollector::~SceneCollector() {
    // Stops all watching, so that no notice can reach a collector that is gone.
    clear();
}

// Climbs to the root and multiplies back down. The scale is carried separately as a product per
// axis: a parent's 2 and a child's 3 give 6.
Mat4 SceneCollector::worldOf(const engine::Object& obj, engine::Vec3& scale) {
    Mat4 local = Mat4::trs(obj.localPosition, obj.localRotation, obj.localScale);
    const engine::Object* parent = obj.parent();
    if (parent == nullptr) {
        scale = obj.localScale;
        return local;
    }
    engine::Vec3 parentScale;
    Mat4 world = worldOf(*parent, parentScale);
    scale = parentScale.scaled(obj.localScale);
    if (const auto* animator = parent->get<engine::Animator>();
        animator != nullptr && animator->enabled()) {
        if (std::optional<Mat4> offset = MotionPose::childOffset(*animator, obj)) {
            // The offset goes between the parent's matrix and the local one, so it moves the child
            // within its parent's space.
            world = world * *offset;
        }
    }
    return world * local;
}

const SceneSnapshot& SceneCollector::collect(engine::SceneTree& tree) {
    // A count that differs from the number of watches means renderers came or went without the
    // collector being told, so everything is rebuilt.
    if (!m_gathered || tree.all<engine::MeshRenderer>().size() != m_watches.size()) {
        gather(tree);
    }
    for (Watch* watch : m_moved) {
        // Cleared so that the next move can queue this watch again.
        watch->queued = false;
        refresh(*watch);
    }
    m_moved.clear();
    // Renderers below an animator take their place from its pose, so they are refreshed on each
    // call while shown, and moved() leaves them out of the queue.
    for (Watch* watch : m_posed) {
        if (watch->slot != Watch::kNone) {
            refresh(*watch);
        }
    }
    collectLights(tree);
    collectParticles(tree);
    // Reset first, so a tree without a main camera does not keep the previous one.
    m_snapshot.camera = {};
    if (const engine::Camera* camera = engine::mainCameraOf(tree)) {
        m_snapshot.camera = {camera, camera->object().position(), camera->object().rotation()};
    }
    return m_snapshot;
}

void SceneCollector::gather(engine::SceneTree& tree) {
    clear();
    for (engine::MeshRenderer* renderer : tree.all<engine::MeshRenderer>()) {
        // Each watch has its own allocation, so the raw pointers in the shelves and queues stay
        // valid when m_watches grows or is reordered.
        auto watch = std::make_unique<Watch>(*this, *renderer);
        watch->watch(*renderer);
        if (watch->posed) {
            m_posed.push_back(watch.get());
        }
        m_watchOf[renderer] = m_watches.size();
        m_watches.push_back(std::move(watch));
        if (m_watches.back()->drawn()) {
            show(*m_watches.back());
        }
    }
    m_gathered = true;
}

void SceneCollector::clear() {
    for (auto& watch : m_watches) {
        watch->unwatch();
    }
    m_watches.clear();
    m_watchOf.clear();
    m_shown.watches.clear();
    m_horizon.watches.clear();
    m_moved.clear();
    m_posed.clear();
    m_snapshot.items.clear();
    m_snapshot.horizon.clear();
    m_gathered = false;
}

void SceneCollector::forget(const engine::Object& obj) {
    for (const auto& part : obj.parts()) {
        auto it = m_watchOf.find(part.get());
        if (it == m_watchOf.end()) {
            continue;
        }
        size_t index = it->second;
        Watch& watch = *m_watches[index];
        // Every list that holds a pointer to the watch must let go of it before pop_back destroys
        // it below.
        hide(watch);
        watch.unwatch();
        std::erase(m_moved, &watch);
        std::erase(m_posed, &watch);
        m_watchOf.erase(it);
        // The last watch fills the gap, and its index is corrected: of five watches, forgetting
        // number 1 moves number 4 there. If the forgotten one is last, there is nothing to move.
        if (index + 1 != m_watches.size()) {
            m_watches[index] = std::move(m_watches.back());
            m_watchOf[&m_watches[index]->renderer] = index;
        }
        m_watches.pop_back();
    }
}

void SceneCollector::activityChanged(Watch& watch) {
    if (watch.drawn()) {
        show(watch);
    } else {
        hide(watch);
    }
}

void SceneCollector::moved(Watch& watch) {
    // Hidden renderers are skipped because show() works out their matrix anyway, and the queued
    // flag keeps several moves from adding one watch twice.
    if (watch.slot != Watch::kNone && !watch.queued && !watch.posed) {
        watch.queued = true;
        m_moved.push_back(&watch);
    }
}

SceneCollector::Shelf& SceneCollector::shelfOf(const Watch& watch) {
    return watch.horizon ? m_horizon : m_shown;
}

// A renderer that comes into view gets its matrix now: it may have moved while hidden.
void SceneCollector::show(Watch& watch) {
    // Already shown: a repeated notice must not add a second item.
    if (watch.slot != Watch::kNone) {
        return;
    }
    Shelf& shelf = shelfOf(watch);
    watch.slot = shelf.watches.size();
    shelf.watches.push_back(&watch);
    shelf.items->emplace_back().renderer = &watch.renderer;
    refresh(watch);
}

void SceneCollector::hide(Watch& watch) {
    if (watch.slot == Watch::kNone) {
        return;
    }
    Shelf& shelf = shelfOf(watch);
    size_t slot = watch.slot;
    // The last entry moves into the free slot in both lists, which must stay parallel, so the
    // order of items is not kept.
    if (slot + 1 != shelf.watches.size()) {
        shelf.watches[slot] = shelf.watches.back();
        shelf.watches[slot]->slot = slot;
        (*shelf.items)[slot] = shelf.items->back();
    }
    shelf.watches.pop_back();
    shelf.items->pop_back();
    watch.slot = Watch::kNone;
    // Leaving it queued would make collect() refresh a watch without a slot and index the list
    // with kNone.
    if (watch.queued) {
        watch.queued = false;
        std::erase(m_moved, &watch);
    }
}

// Valid only for a watch that has a slot.
void SceneCollector::refresh(Watch& watch) {
    engine::Vec3 scale;
    Mat4 world = worldOf(watch.renderer.object(), scale);
    (*shelfOf(watch).items)[watch.slot].place(world, scale);
}

void SceneCollector::collectLights(engine::SceneTree& tree) {
    m_snapshot.lights.clear();
    m_snapshot.sun = {};
    for (const engine::Light* light : tree.active<engine::Light>()) {
        if (!light->enabled() || inCanvas(light->object())) {
            continue;
        }
        const engine::Object& obj = light->object();
        LightItem item{light, obj.position(), obj.forward()};
        if (light->type != "directional") {
            // The first enabled directional light outside a canvas becomes the sun; further ones
            // are left out of the snapshot.
            m_snapshot.lights.push_back(item);
        } else if (m_snapshot.sun.light == nullptr) {
            m_snapshot.sun = item;
        }
    }
}

void SceneCollector::collectParticles(engine::SceneTree& tree) {
    m_snapshot.particles.clear();
    for (const engine::ParticleField* field : tree.active<engine::ParticleField>()) {
        if (field->enabled()) {
            m_snapshot.particles.push_back({field});
        }
    }
}

}  // namespace render
