/*
 * Gathers the drawable parts of the scene depth first: visit() handles an object's own parts, then
 * its children, handing world matrix and scale down as arguments. The snapshot keeps raw pointers
 * to those parts, so it is good only while they live. Its camera is left at the default here.
 */
#include "render/scene_collector.hpp"

#include "engine/parts/animator.hpp"
#include "engine/parts/ui_rect.hpp"
#include "render/motion_pose.hpp"

namespace render {

SceneSnapshot SceneCollector::collect(
    const std::function<void(const std::function<void(engine::Object&)>&)>& forEachRoot) {
    SceneSnapshot out;
    forEachRoot([&](engine::Object& root) { visit(root, Mat4{}, {1, 1, 1}, out); });
    return out;
}

void SceneCollector::visit(engine::Object& obj, const Mat4& parent, const engine::Vec3& parentScale,
                           SceneSnapshot& out) {
    // Returning before the children drops the whole subtree, so a mesh placed under a canvas is
    // not drawn in 3D.
    if (!obj.activeSelf() || obj.get<engine::Canvas>() != nullptr) {
        return;
    }
    Mat4 world = parent * Mat4::trs(obj.localPosition, obj.localRotation, obj.localScale);
    engine::Vec3 scale = parentScale.scaled(obj.localScale);
    for (const auto& part : obj.parts()) {
        if (!part->enabled()) {
            continue;
        }
        if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(part.get())) {
            out.items.push_back({mesh, world, scale});
        } else if (auto* field = dynamic_cast<const engine::ParticleField*>(part.get())) {
            out.particles.push_back({field});
        } else if (auto* light = dynamic_cast<const engine::Light*>(part.get())) {
            LightItem item{light, obj.position(), obj.forward()};
            if (light->type == "directional") {
                // Walk order picks the sun: later directional lights are dropped, not added to the
                // other lights.
                if (out.sun.light == nullptr) {
                    out.sun = item;
                }
            } else {
                out.lights.push_back(item);
            }
        }
    }
    const auto* animator = obj.get<engine::Animator>();
    bool posed = animator != nullptr && animator->enabled();
    for (const auto& child : obj.children()) {
        // The offset sits between this object's matrix and the child's local transform, so it
        // carries the child's whole subtree along.
        std::optional<Mat4> offset =
            posed ? MotionPose::childOffset(*animator, *child) : std::nullopt;
        visit(*child, offset ? world * *offset : world, scale, out);
    }
}

}  // namespace render
