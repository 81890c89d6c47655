#include "truck/chase_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/access/clock.hpp"
#include "engine/access/world_query.hpp"
#include "engine/core/object.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

// The camera is a ball this big to the scenery: its near plane stays out of walls and ground.
constexpr float kLensRadius = 0.5f;
constexpr float kGroundClearance = 0.6f;
// Ground probes start this far above the camera and the truck.
constexpr float kProbeRise = 1.0f;
// Seconds the camera takes to get most of the way back out after a wall pushed it in.
constexpr float kEaseOut = 0.4f;
// What the cab view keeps of the truck's pitch and roll.
constexpr float kCabPitchKept = 0.6f;
constexpr float kCabRollKept = 0.25f;

// The turn about the vertical that faces the truck's nose; none while it points straight up
// or down.
bool headingOf(const Quat& rotation, Quat& heading) {
    Vec3 nose = rotation.rotate({0, 0, 1});
    if (nose.x * nose.x + nose.z * nose.z < 0.04f) {
        return false;
    }
    heading = Quat::axisAngle({0, 1, 0}, std::atan2(nose.x, nose.z));
    return true;
}

// `rotation` with only part of its pitch and roll about the heading.
Quat steadied(const Quat& rotation, const Quat& heading) {
    Quat tilt = heading.inverse() * rotation;
    Vec3 nose = tilt.rotate({0, 0, 1});
    float pitch = std::atan2(-nose.y, nose.z);
    Vec3 side = (Quat::axisAngle({1, 0, 0}, pitch).inverse() * tilt).rotate({1, 0, 0});
    float roll = std::atan2(side.y, side.x);
    return heading * Quat::axisAngle({1, 0, 0}, pitch * kCabPitchKept) *
           Quat::axisAngle({0, 0, 1}, roll * kCabRollKept);
}

}  // namespace

void ChaseCamera::start() {
    const engine::Object* truck = object().parent();
    if (truck == nullptr || !rigidWhile.isBound() || !rigidWhile.alive()) {
        return;
    }
    const engine::Object& cab = rigidWhile.object();
    Quat toTruck = truck->rotation().inverse();
    m_seat = toTruck.rotate(cab.position() - truck->position());
    m_seatTurn = toTruck * cab.rotation();
    m_seated = true;
}

bool ChaseCamera::cabViewOn() const {
    return rigidWhile.isBound() && rigidWhile.alive() && rigidWhile.activeInHierarchy();
}

// After a frame without an update the rig was off (a cut-scene had the view): start on the mark.
bool ChaseCamera::followsOn() const {
    return m_placed && engine::time().frame() == m_lastFrame + 1 && smoothing > 0;
}

void ChaseCamera::update() {
    engine::Object& rig = object();
    engine::Object* truck = rig.parent();
    if (truck == nullptr) {
        return;
    }
    bool following = followsOn();
    Quat heading = m_turn;
    headingOf(truck->rotation(), heading);
    if (following && !cabViewOn()) {
        float dt = static_cast<float>(engine::time().deltaSeconds());
        m_turn = Quat::slerp(m_turn, heading, 1.0f - std::exp(-dt / smoothing));
    } else {
        m_turn = heading;
    }
    Vec3 base = truck->position();
    Quat lead = Quat::axisAngle({0, 1, 0}, leadInto(heading, following));
    Vec3 aim = base + (heading * lead).rotate(lookAt);
    // The rig hangs under the truck, so holding still means placing it again.
    if (!m_placed || !buried(aim)) {
        m_eye = clearEye(aim, base + m_turn.rotate(offset), following);
        Vec3 sight = aim - m_eye;
        if (sight.length() > 0.1f) {
            m_look = Quat::lookRotation(sight);
        }
    }
    rig.setPoseSilently(m_eye, m_look);
    if (m_seated && cabViewOn()) {
        placeCabView(*truck);
    }
    m_lastFrame = engine::time().frame();
    m_placed = true;
}

// The angle the aim swings ahead of the truck's heading: its rate of turn, smoothed over the
// rig's own time, times the lead; none in the cab view or on the first frame of a follow.
float ChaseCamera::leadInto(const Quat& heading, bool following) {
    Vec3 nose = heading.rotate({0, 0, 1});
    float yaw = std::atan2(nose.x, nose.z);
    float dt = static_cast<float>(engine::time().deltaSeconds());
    if (!following || cabViewOn() || dt <= 0) {
        m_turnRate = 0;
    } else {
        float rate = engine::wrapAngle(yaw - m_lastYaw) / dt;
        m_turnRate += (rate - m_turnRate) * (1.0f - std::exp(-dt / smoothing));
    }
    m_lastYaw = yaw;
    float most = maxLeadDegrees * engine::kPi / 180.0f;
    return std::clamp(m_turnRate * leadSeconds, -most, most);
}

// A point on the truck lies in or just above the ground: the truck has sunk through it.
bool ChaseCamera::buried(const Vec3& point) const {
    float top = std::max(point.y, m_eye.y) + kProbeRise;
    return engine::worldQuery()
        .groundBelow({point.x, top, point.z}, top - point.y + kLensRadius)
        .has_value();
}

// The camera goes from the aim toward its mark as far as the scenery lets it, and never below
// the ground's clearance.
Vec3 ChaseCamera::clearEye(const Vec3& aim, const Vec3& mark, bool easing) {
    const engine::WorldQuery& world = engine::worldQuery();
    float reach = 1;
    if (auto hit = world.sweepBall(aim, mark, kLensRadius)) {
        reach = hit->fraction;
    }
    // Any point short of the first touch is clear as well, so the way back out can be eased.
    if (easing && reach > m_reach) {
        float dt = static_cast<float>(engine::time().deltaSeconds());
        reach = m_reach + (reach - m_reach) * (1.0f - std::exp(-dt / kEaseOut));
    }
    m_reach = reach;
    Vec3 eye = aim + (mark - aim) * reach;
    float top = std::max(eye.y, aim.y) + kProbeRise;
    if (auto ground = world.groundBelow({eye.x, top, eye.z}, top - eye.y + kGroundClearance)) {
        eye.y = std::max(eye.y, *ground + kGroundClearance);
    }
    return eye;
}

// Like the rig, the cab view holds its pose once the seat has sunk into the ground.
void ChaseCamera::placeCabView(const engine::Object& truck) {
    Quat rotation = truck.rotation();
    Vec3 seat = truck.position() + rotation.rotate(m_seat);
    if (!m_cabPlaced || !buried(seat)) {
        Quat heading;
        Quat look = headingOf(rotation, heading) ? steadied(rotation, heading) : rotation;
        m_cabEye = seat;
        m_cabLook = look * m_seatTurn;
        m_cabPlaced = true;
    }
    rigidWhile.object().setPoseSilently(m_cabEye, m_cabLook);
}
