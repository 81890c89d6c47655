/*
 * Moves followers and then agents once per frame, by speed times elapsed seconds. Each advance()
 * works out the new position in a local copy and writes the pose once at the end, through
 * setPoseSilently. Followers travel in full 3D and may pass several points in a frame, whereas
 * agents move horizontally, take their height from the ground and turn at a limited rate.
 */
#include "physics/mover_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/parts/nav_agent.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "physics/physics_world.hpp"
#include "runtime/world.hpp"

namespace physics {

using engine::Quat;
using engine::Vec3;

namespace {

// How far above its feet an agent looks for the ground, and how far below.
constexpr float kStepUp = 1.0f;
constexpr float kDropDown = 20.0f;

}  // namespace

void MoverSystem::lateUpdate(runtime::World& rt, engine::Micros delta) {
    if (delta <= 0) {
        return;
    }
    auto seconds = static_cast<float>(engine::toSeconds(delta));
    for (auto* follower : rt.tree().active<engine::WaypointFollower>()) {
        if (follower->enabled()) {
            advance(*follower, seconds);
        }
    }
    for (auto* agent : rt.tree().active<engine::NavAgent>()) {
        if (agent->enabled()) {
            advance(*agent, seconds, m_ground);
        }
    }
}

void MoverSystem::advance(engine::WaypointFollower& f, float seconds) {
    const size_t count = f.points.size();
    // Written as !(speed > 0) so that a NaN speed is refused too.
    if (count == 0 || f.finished || !(f.speed > 0)) {
        return;
    }
    engine::Object& obj = f.object();
    Vec3 position = obj.position();
    Vec3 heading;
    float budget = f.speed * seconds;
    // A loop whose points all coincide would never use up the budget: one lap at most.
    size_t idle = 0;
    // The budget is the distance left to walk this frame: with 1 m to spend and the next point 0.4
    // m away, 0.6 m carries over toward the point after it.
    while (budget > 0 && !f.finished && idle <= count) {
        // Brings the index back into range if the list of points has shrunk.
        f.nextPoint = std::min(f.nextPoint, count - 1);
        Vec3 target = f.points[f.nextPoint];
        Vec3 to = target - position;
        float gap = to.length();
        if (gap > budget) {
            position += to * (budget / gap);
            heading = to;
            break;
        }
        position = target;
        budget -= gap;
        // Counts points reached without moving; any real movement starts the count again.
        idle = gap > 0 ? 0 : idle + 1;
        if (gap > 0) {
            heading = to;
        }
        if (f.nextPoint + 1 < count) {
            ++f.nextPoint;
        } else if (f.loop) {
            f.nextPoint = 0;
        } else {
            f.finished = true;
        }
    }
    // With no movement there is no direction to look in, so the old rotation stays.
    Quat rotation = heading.length() > 1e-6f ? Quat::lookRotation(heading) : obj.rotation();
    obj.setPoseSilently(position, rotation);
}

namespace {

// The object's heading turned toward `dir`, about the vertical, by at most `maxRadians`.
Quat turnToward(const engine::Object& obj, const Vec3& dir, float maxRadians) {
    Vec3 fwd = obj.forward();
    float current = std::atan2(fwd.x, fwd.z);
    float wanted = std::atan2(dir.x, dir.z);
    float diff = std::remainder(wanted - current, 2 * engine::kPi);
    float turn = std::clamp(diff, -maxRadians, maxRadians);
    // Built from the heading alone, so any pitch or roll the object had is dropped.
    return Quat::axisAngle({0, 1, 0}, current + turn);
}

}  // namespace

void MoverSystem::advance(engine::NavAgent& agent, float seconds, const PhysicsWorld* ground) {
    if (!agent.hasDestination()) {
        return;
    }
    engine::Object& obj = agent.object();
    Vec3 position = obj.position();
    Vec3 to = agent.destination() - position;
    to.y = 0;
    // Measured on the ground plane, so a destination straight above or below counts as reached.
    // Capping the step at this distance keeps the agent from overrunning its stopping distance.
    float left = to.length() - std::max(agent.stoppingDistance, 0.0f);
    if (left <= 0 || !(agent.speed > 0)) {
        return;
    }
    Vec3 dir = to.normalized();
    position += dir * std::min(agent.speed * seconds, left);
    if (ground != nullptr) {
        // The search starts 1 m above the feet and is 21 m long, so it ends 20 m below them. Where
        // it finds nothing, the height is kept.
        if (auto y = ground->groundBelow(position + Vec3{0, kStepUp, 0}, kStepUp + kDropDown)) {
            position.y = *y;
        }
    }
    // Degrees per second become radians for this step: 120 degrees per second over 0.05 s allows 6
    // degrees. The agent moves straight along `dir` even while still turning.
    float maxTurn = agent.angularSpeed * engine::kPi / 180 * seconds;
    obj.setPoseSilently(position, turnToward(obj, dir, maxTurn));
}

}  // namespace physics
