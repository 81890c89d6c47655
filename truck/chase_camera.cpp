#include "truck/chase_camera.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/object.hpp"

// After a frame without an update the rig was off (a cut-scene had the view): start on the mark.
bool ChaseCamera::followsOn() const {
    if (!m_placed || engine::time().frame() != m_lastFrame + 1 || smoothing <= 0) {
        return false;
    }
    return !rigidWhile.isBound() || !rigidWhile.alive() || !rigidWhile.activeInHierarchy();
}

void ChaseCamera::update() {
    engine::Object& rig = object();
    engine::Object* truck = rig.parent();
    if (truck == nullptr) {
        return;
    }
    engine::Vec3 base = truck->position();
    engine::Quat turn = truck->rotation();
    if (followsOn()) {
        float dt = static_cast<float>(engine::time().deltaSeconds());
        m_turn = engine::Quat::slerp(m_turn, turn, 1.0f - std::exp(-dt / smoothing));
    } else {
        m_turn = turn;
    }
    engine::Vec3 eye = base + m_turn.rotate(offset);
    engine::Vec3 aim = base + m_turn.rotate(lookAt);
    rig.setPoseSilently(eye, engine::Quat::lookRotation(aim - eye));
    m_lastFrame = engine::time().frame();
    m_placed = true;
}
