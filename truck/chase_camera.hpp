#pragma once
// The driving camera's rig: it keeps the camera at `offset` from the truck it hangs under and
// looks at `lookAt` on the truck, both in axes that follow the truck's heading with a time
// constant of `smoothing` seconds. On a straight road the view sits exactly on its mark; a turn
// swings it round the truck instead of snapping it, and the cab and the bed stay in the frame.
// While `rigidWhile` (the cab view inside the rig) is on, or on the first frame after the rig
// was off, the axes are the truck's own.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/math.hpp"
#include "engine/scene_ref.hpp"

class ChaseCamera : public engine::Behaviour {
  public:
    WC_CLASS(ChaseCamera);

    WC_FIELD(engine::Vec3, offset){-3.6f, 6.9f, -12.5f};
    WC_FIELD(engine::Vec3, lookAt){0, 2.4f, 2.5f};
    WC_FIELD(float, smoothing) = 0.3f;
    WC_FIELD(engine::SceneRef, rigidWhile);

    void update() override;

  private:
    bool followsOn() const;

    engine::Quat m_turn;
    uint64_t m_lastFrame = 0;
    bool m_placed = false;
};
