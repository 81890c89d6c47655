#pragma once
// The player's driving input from every source the window has — keyboard, gamepad and the
// on-screen controls of the scheme in force — merged into the one controls struct the vehicle
// reads. On screen: pedals in every scheme; left and right arrows for touch buttons; a wheel
// dragged round; for tilt, the accelerometer or else the pointer's horizontal position, with a
// dead zone and a "set level here" calibration. Plain state, so tests drive it without SDL.

#include <map>

#include "engine/parts/vehicle_controller.hpp"
#include "render/ui/drive_controls.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

class DriveInput {
  public:
    static constexpr float kWheelTurn = 3.14159265f * 0.75f;  // wheel angle for full lock
    static constexpr float kTiltDeadZone = 0.08f;
    static constexpr float kTiltFullLock = 0.55f;

    void setKeys(bool throttle, bool brake, bool left, bool right, bool handbrake);
    void setGamepad(float steering, float throttle, float brake, bool handbrake);

    // Pointer (mouse or finger) events in screen pixels. A press on a control captures that
    // pointer until it lifts; returns whether the press landed on a control.
    bool pointerDown(int id, float x, float y, const DriveControlBoxes& boxes);
    void pointerMove(int id, float x, float y, const DriveControlBoxes& boxes);
    void pointerUp(int id);
    // Lets go of every pointer, key and gamepad input, until the devices are read again.
    void releaseAll();
    // What is kept between frames goes: pointer captures and the wheel's angle. Keys, gamepad
    // and tilt are device state, read again every frame. Called when the driving controls
    // hide or show, so that nothing held across that is still held after it.
    void reset();

    // Tilt input from -1 (left) to 1 (right): the accelerometer, or the pointer's position.
    void setTilt(float raw) { m_tiltRaw = raw; }
    void calibrateTilt() { m_tiltZero = m_tiltRaw; }
    float tiltSteering() const;

    // Lets the wheel spring back while nobody holds it.
    void update(float seconds);

    engine::DriveControls controls(engine::ControlScheme scheme) const;
    // True while any source asks for something, so that neutral input does not override an
    // autopilot that drives meanwhile.
    bool engaged(engine::ControlScheme scheme) const;

    bool held(DriveControl c) const;
    float wheelAngle() const { return m_wheelAngle; }
    // What the HUD draws of this input.
    DriveState state() const;

  private:
    struct Capture {
        DriveControl control = DriveControl::None;
        float lastAngle = 0;
    };
    static float angleAround(const UiBox& box, float x, float y);

    bool m_keys[5] = {false, false, false, false, false};
    float m_pad[3] = {0, 0, 0};
    bool m_padHandbrake = false;
    std::map<int, Capture> m_captures;
    float m_wheelAngle = 0;
    float m_tiltRaw = 0;
    float m_tiltZero = 0;
};

}  // namespace render
