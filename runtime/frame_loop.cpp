#include "runtime/frame_loop.hpp"

#include "engine/preference_store.hpp"

namespace runtime {

engine::Micros FrameLoop::frameLength() const {
    uint64_t frame = m_.engine.clock.frame();
    auto at = [&](uint64_t f) { return static_cast<engine::Micros>(f * 1000000ULL / m_fps); };
    return at(frame + 1) - at(frame);
}

void FrameLoop::step() {
    engine::Engine& eng = m_.engine;
    engine::Micros delta = eng.clock.delta();
    m_.scripts.runDue(eng.clock.now());
    for (auto& s : m_systems) {
        s->input(m_.world);
    }
    m_.behaviours.startPhase();
    for (auto& s : m_systems) {
        s->physics(m_.world, delta);
    }
    m_.behaviours.updatePhase();
    for (auto& s : m_systems) {
        s->lateUpdate(m_.world, delta);
    }
    eng.scheduler.runDue(eng.clock.now());
    for (auto& s : m_systems) {
        s->callbacks(m_.world);
    }
    m_.scenes.endOfFrame();
    for (auto& s : m_systems) {
        s->render(m_.world);
    }
    if (eng.prefs != nullptr) {
        eng.prefs->beginFlush();
    }
    m_.trace.flush();
    eng.clock.advance(frameLength());
}

void FrameLoop::stepUntil(engine::Micros time) {
    engine::Micros realLimit = time * 4 + engine::toMicros(10);
    while (m_.engine.clock.now() <= time && m_.engine.clock.unscaledNow() <= realLimit &&
           !m_.engine.app.quitRequested()) {
        step();
    }
}

}  // namespace runtime
