#pragma once
// How an animator's motion moves the parts of its object in the 3D view. "walk" swings the
// legs (children named LegFL, LegFR, LegBL, LegBR, each with its Hoof of the same corner) about
// the hip, diagonal pairs together; "gate" swings each leaf (a child off the gate's middle) about
// its hinge as far as the animator's gateOpening says; the other motions show their object at
// rest.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/parts/animator.hpp"
#include "render/scene/mat4.hpp"

namespace render {

class MotionPose {
  public:
    // The transform, in the parent's space, that goes before `child`'s own while `animator`
    // (on the child's parent) plays; none when the motion leaves the child where it is.
    static std::optional<Mat4> childOffset(const engine::Animator& animator,
                                           const engine::Object& child);

    // The children a walk swings: a leg and a hoof at each corner.
    static constexpr std::array<const char*, 4> kLegCorners = {"FL", "FR", "BL", "BR"};
    static constexpr const char* kLegPrefix = "Leg";
    static constexpr const char* kHoofPrefix = "Hoof";
    // "LegFL" … "LegBR", then "HoofFL" … "HoofBR", for tools that build animals.
    static std::vector<std::string> walkPartNames();

    static constexpr float kWalkSwingDegrees = 22;
    static constexpr float kWalkStridesPerSecond = 1.6f;
    static constexpr float kGateOpenDegrees = 95;
};

}  // namespace render
