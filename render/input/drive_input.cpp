/*
 * Stores what each source last reported and merges it only when asked. On-screen presses are
 * captures keyed by pointer id, from which the held controls are worked out, so fingers can work
 * several controls at once. Pedals take the strongest source, while steering adds the sources up
 * and clamps the sum. The wheel's angle outlives its capture, and regular updates bring it back to
 * the centre.
 */
#include "render/input/drive_input.hpp"

#include <algorithm>

#include <cmath>

#include "engine/core/math.hpp"

namespace render {

namespace {
// From full lock, 0.75π, the wheel is back at the centre in 0.3 seconds.
constexpr float kWheelReturn = engine::kPi * 2.5f;  // radians a second back to the centre
}  // namespace

void DriveInput::setKeys(bool throttle, bool brake, bool left, bool right, bool handbrake) {
    m_keys[0] = throttle;
    m_keys[1] = brake;
    m_keys[2] = left;
    m_keys[3] = right;
    m_keys[4] = handbrake;
}

void DriveInput::setGamepad(float steering, float throttle, float brake, bool handbrake) {
    // The merge relies on these ranges: steering from -1 to 1, pedals from 0 to 1.
    m_pad[0] = std::clamp(steering, -1.0f, 1.0f);
    m_pad[1] = std::clamp(throttle, 0.0f, 1.0f);
    m_pad[2] = std::clamp(brake, 0.0f, 1.0f);
    m_padHandbrake = handbrake;
}

float DriveInput::angleAround(const UiBox& box, float x, float y) {
    return std::atan2(y - box.centreY(), x - box.centreX());
}

bool DriveInput::pointerDown(int id, float x, float y, const DriveControlBoxes& boxes) {
    const DriveControl order[] = {DriveControl::Accelerator, DriveControl::Brake,
                                  DriveControl::Left,        DriveControl::Right,
                                  DriveControl::Wheel,       DriveControl::Handbrake,
                                  DriveControl::Calibrate};
    // Where boxes overlap, the earlier control in this order takes the press. A control without a
    // box this frame cannot be pressed.
    for (DriveControl c : order) {
        const auto& box = boxes.of(c);
        if (!box || !box->contains(x, y)) {
            continue;
        }
        if (c == DriveControl::Calibrate) {
            calibrateTilt();
        }
        // The wheel remembers the angle of the press itself, so the first move turns it by the
        // distance dragged and it does not jump to the finger.
        m_captures[id] = {c, c == DriveControl::Wheel ? angleAround(*box, x, y) : 0};
        return true;
    }
    return false;
}

void DriveInput::pointerMove(int id, float x, float y, const DriveControlBoxes& boxes) {
    auto it = m_captures.find(id);
    if (it == m_captures.end() || it->second.control != DriveControl::Wheel || !boxes.wheel) {
        return;
    }
    // Screen y grows downward, so a clockwise drag is a growing angle: a turn to the right.
    float angle = angleAround(*boxes.wheel, x, y);
    // The wrap handles the seam at ±π: a drag from 3.1 to -3.1 differs by -6.2, which becomes a
    // small turn of about +0.08 instead of nearly a full turn back.
    m_wheelAngle = std::clamp(m_wheelAngle + engine::wrapAngle(angle - it->second.lastAngle),
                              -kWheelTurn, kWheelTurn);
    // Updated even when the wheel is stopped at full lock, so dragging back turns it at once.
    it->second.lastAngle = angle;
}

void DriveInput::pointerUp(int id) {
    m_captures.erase(id);
}

void DriveInput::releaseAll() {
    // The wheel's angle stays, unlike in reset(), and springs back through update().
    m_captures.clear();
    setKeys(false, false, false, false, false);
    setGamepad(0, 0, 0, false);
}

void DriveInput::reset() {
    m_captures.clear();
    m_wheelAngle = 0;
}

DriveState DriveInput::state() const {
    DriveState s;
    for (std::size_t i = 0; i < DriveState::kControls; ++i) {
        // The control's enum value is its index in heldControls, so the two must keep the same
        // numbering.
        s.heldControls[i] = held(static_cast<DriveControl>(i));
    }
    s.wheelAngle = m_wheelAngle;
    s.wheelAtFullLock = kWheelTurn;
    s.tiltSteering = tiltSteering();
    s.tiltDeadZone = kTiltDeadZone / kTiltFullLock;
    return s;
}

bool DriveInput::held(DriveControl c) const {
    // Two fingers may hold one control; it stays held until the last of them lifts.
    return std::any_of(m_captures.begin(), m_captures.end(),
                       [&](const auto& entry) { return entry.second.control == c; });
}

void DriveInput::update(float seconds) {
    if (held(DriveControl::Wheel)) {
        return;
    }
    float back = kWheelReturn * seconds;
    // The last step lands exactly on 0. Stepping past the centre would swing the wheel from side
    // to side and keep engaged() true.
    m_wheelAngle =
        std::fabs(m_wheelAngle) <= back ? 0 : m_wheelAngle - std::copysign(back, m_wheelAngle);
}

float DriveInput::tiltSteering() const {
    float v = m_tiltRaw - m_tiltZero;
    float magnitude = std::fabs(v);
    if (magnitude <= kTiltDeadZone) {
        return 0;
    }
    // Steering grows from 0 at the dead zone's edge, without a jump: an offset of 0.3 gives (0.3 -
    // 0.08) / 0.47, about 0.47, and 0.55 or more gives full lock.
    float k = (magnitude - kTiltDeadZone) / (kTiltFullLock - kTiltDeadZone);
    return std::copysign(std::min(k, 1.0f), v);
}

engine::DriveControls DriveInput::controls(engine::ControlScheme scheme) const {
    engine::DriveControls c;
    c.throttle = std::max(
        {m_keys[0] ? 1.0f : 0.0f, m_pad[1], held(DriveControl::Accelerator) ? 1.0f : 0.0f});
    c.brake =
        std::max({m_keys[1] ? 1.0f : 0.0f, m_pad[2], held(DriveControl::Brake) ? 1.0f : 0.0f});
    // Left and right together cancel out. The sum may pass 1, as with a key and the stick the same
    // way, and is clamped below.
    float steer = (m_keys[3] ? 1.0f : 0.0f) - (m_keys[2] ? 1.0f : 0.0f) + m_pad[0];
    switch (scheme) {
        case engine::ControlScheme::TouchButtons:
            steer += (held(DriveControl::Right) ? 1.0f : 0.0f) -
                     (held(DriveControl::Left) ? 1.0f : 0.0f);
            break;
        case engine::ControlScheme::SteeringWheel:
            steer += m_wheelAngle / kWheelTurn;
            break;
        case engine::ControlScheme::Tilt:
            steer += tiltSteering();
            break;
    }
    c.steering = std::clamp(steer, -1.0f, 1.0f);
    c.handbrake = m_keys[4] || m_padHandbrake || held(DriveControl::Handbrake);
    c.mayReverse = true;
    return c;
}

bool DriveInput::engaged(engine::ControlScheme scheme) const {
    engine::DriveControls c = controls(scheme);
    // A captured pointer counts even when it asks for nothing, such as a finger resting on a
    // centred wheel. A wheel still springing back counts too, through its steering.
    return c.throttle > 0 || c.brake > 0 || c.steering != 0 || c.handbrake || !m_captures.empty();
}

}  // namespace render
