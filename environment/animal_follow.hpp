#pragma once
// One frame of an animal following an object: the agent heads one unit to the object's left,
// the animal idles, walks or runs by the distance left, and runs at 8 until the walk condition
// holds, then walks at 2. Between the thresholds the previous state holds.

#include <functional>

#include "engine/core/object.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/nav_agent.hpp"

namespace environment {

inline constexpr float kRunSpeed = 8;
inline constexpr float kWalkSpeed = 2;

// `walks(r, s)`: the follower's walk condition on remaining distance r and stopping distance s.
void followStep(engine::NavAgent& agent, const engine::Object& followed,
                engine::Animator& animation, const std::function<bool(float, float)>& walks);

}  // namespace environment
