#include "render/scene/motion_pose.hpp"

#include <cmath>
#include <string>

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

// "FL" for LegFL or HoofFL; empty for anything else.
std::string cornerOf(const std::string& name) {
    for (const char* prefix : {MotionPose::kLegPrefix, MotionPose::kHoofPrefix}) {
        std::string p(prefix);
        if (name.size() == p.size() + 2 && name.compare(0, p.size(), p) == 0) {
            std::string corner = name.substr(p.size());
            for (const char* known : MotionPose::kLegCorners) {
                if (corner == known) {
                    return corner;
                }
            }
        }
    }
    return {};
}

const engine::Object* legAt(const engine::Object& parent, const std::string& corner) {
    for (const auto& sibling : parent.children()) {
        if (sibling->name() == MotionPose::kLegPrefix + corner) {
            return sibling.get();
        }
    }
    return nullptr;
}

// A leaf hangs from its hinge, its own origin, on one side of the gate's middle and turns about
// the vertical away from the yard (toward +Z), eased so that it starts and stops gently.
std::optional<Mat4> gateLeafOffset(const engine::Animator& animator, const engine::Object& leaf) {
    engine::Vec3 hinge = leaf.localPosition;
    if (hinge.x == 0 || animator.gateOpening <= 0) {
        return std::nullopt;
    }
    float t = static_cast<float>(animator.gateOpening);
    float eased = t * t * (3 - 2 * t);
    float angle = (hinge.x < 0 ? -1.0f : 1.0f) * MotionPose::kGateOpenDegrees * kPi / 180 * eased;
    engine::Vec3 one{1, 1, 1};
    return Mat4::trs(hinge, engine::Quat::axisAngle({0, 1, 0}, angle), one) *
           Mat4::trs({-hinge.x, -hinge.y, -hinge.z}, engine::Quat{}, one);
}

}  // namespace

std::vector<std::string> MotionPose::walkPartNames() {
    std::vector<std::string> names;
    for (const char* prefix : {kLegPrefix, kHoofPrefix}) {
        for (const char* corner : kLegCorners) {
            names.push_back(std::string(prefix) + corner);
        }
    }
    return names;
}

std::optional<Mat4> MotionPose::childOffset(const engine::Animator& animator,
                                            const engine::Object& child) {
    if (animator.motion == "gate") {
        return gateLeafOffset(animator, child);
    }
    if (animator.motion != "walk" || child.parent() == nullptr) {
        return std::nullopt;
    }
    std::string corner = cornerOf(child.name());
    if (corner.empty()) {
        return std::nullopt;
    }
    const engine::Object* leg = legAt(*child.parent(), corner);
    if (leg == nullptr) {
        return std::nullopt;
    }
    engine::Vec3 hip = leg->localPosition;
    hip.y += leg->localScale.y / 2;
    // Front left and back right step together, the other pair half a stride later.
    float phase = corner == "FL" || corner == "BR" ? 0 : kPi;
    float angle =
        kWalkSwingDegrees * kPi / 180 *
        std::sin(2 * kPi * kWalkStridesPerSecond * static_cast<float>(animator.playTime) + phase);
    engine::Vec3 one{1, 1, 1};
    return Mat4::trs(hip, engine::Quat::axisAngle({1, 0, 0}, angle), one) *
           Mat4::trs({-hip.x, -hip.y, -hip.z}, engine::Quat{}, one);
}

}  // namespace render
