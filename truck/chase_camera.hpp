#pragma once
// The driving camera's rig: it keeps the camera at `offset` from the truck it hangs under and
// looks at `lookAt` on the truck, both in upright axes that follow the truck's heading with a
// time constant of `smoothing` seconds. On a straight road the view sits exactly on its mark; a
// turn swings it round the truck instead of snapping it, and the cab and the bed stay in the
// frame; a truck that pitches, rolls or tips over does not tilt the view.
//
// The camera never goes into the solid scenery: when a wall or the ground comes between the
// truck and the mark, the camera moves in front of it at once and eases back out once the way
// is clear, and it always keeps above the ground. When the truck itself has gone into the
// ground (a failed truck without its collider falls through), the camera holds its last pose.
//
// In a bend the view looks into it: the point it looks at swings round the truck toward the
// turn, by the truck's rate of turn times `leadSeconds` (at most `maxLeadDegrees`), so that the
// road the truck is turning onto comes into the frame before the truck points there.
//
// `rigidWhile` is the cab view inside the rig: while it is on, the axes are the truck's heading
// at once (as on the first frame after the rig was off), and the cab view sits where it was
// placed in the truck, turning with the truck's heading but taking only part of its pitch and
// roll, so that the horizon stays steadier than the cab around it. It too holds its pose once
// its seat sinks into the ground.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_ref.hpp"

class ChaseCamera : public engine::Behaviour {
  public:
    WC_CLASS(ChaseCamera);

    WC_FIELD(engine::Vec3, offset){-3.6f, 6.9f, -12.5f};
    WC_FIELD(engine::Vec3, lookAt){0, 2.4f, 2.5f};
    WC_FIELD(float, smoothing) = 0.3f;
    WC_FIELD(engine::SceneRef, rigidWhile);
    WC_FIELD(float, leadSeconds) = 0;
    WC_FIELD(float, maxLeadDegrees) = 25;

    void start() override;
    void update() override;

  private:
    bool followsOn() const;
    bool cabViewOn() const;
    bool buried(const engine::Vec3& point) const;
    engine::Vec3 clearEye(const engine::Vec3& aim, const engine::Vec3& mark, bool easing);
    void placeCabView(const engine::Object& truck);
    float leadInto(const engine::Quat& heading, bool following);

    engine::Quat m_turn;
    engine::Vec3 m_eye;
    engine::Quat m_look;
    float m_reach = 1;     // the share of the way from the aim to the mark the camera may go
    float m_lastYaw = 0;   // radians, the truck's heading in the frame before
    float m_turnRate = 0;  // radians a second, smoothed
    uint64_t m_lastFrame = 0;
    bool m_placed = false;
    // The cab view's pose in the truck's frame, as the scene places it.
    engine::Vec3 m_seat;
    engine::Quat m_seatTurn;
    bool m_seated = false;
    engine::Vec3 m_cabEye;
    engine::Quat m_cabLook;
    bool m_cabPlaced = false;
};
