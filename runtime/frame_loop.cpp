/*
 * Drives the game frame by frame: step() takes the world through scripts, behaviours, systems and
 * scene changes in one fixed order, with a delta read once at the start, and advances the clock as
 * its last act. stepUntil() repeats that while runsOn() allows. The systems sit in two lists that
 * addSystem() fills together: an owning one in add order, and a sorted one of plain pointers for
 * the input phase.
 */
#include "runtime/frame_loop.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/services/preference_store.hpp"

namespace runtime {

engine::Micros FrameLoop::frameLength() const {
    uint64_t frame = m_.engine.clock.frame();
    if (m_lengths != nullptr) {
        if (engine::Micros length = m_lengths->lengthOf(frame); length > 0) {
            return length;
        }
    }
    // A frame's length is the gap between two rounded-down instants, so rounding never piles up.
    // At 60 fps the first three frames last 16666, 16667 and 16667, exactly 50000 together; a
    // constant 16666 would lose 40 microseconds each second.
    auto at = [&](uint64_t f) { return static_cast<engine::Micros>(f * 1000000ULL / m_fps); };
    return at(frame + 1) - at(frame);
}

void FrameLoop::addSystem(std::unique_ptr<System> system, int inputPriority) {
    auto later = std::upper_bound(
        m_inputOrder.begin(), m_inputOrder.end(), inputPriority,
        [](int priority, const InputSource& source) { return priority < source.priority; });
    // The plain pointer is taken before the move below empties `system`; it stays good because the
    // object itself does not move.
    m_inputOrder.insert(later, {inputPriority, system.get()});
    m_systems.push_back(std::move(system));
}

void FrameLoop::quitWhen(const std::atomic<bool>& flag) {
    for (auto& slot : m_quitFlags) {
        // A flag given twice keeps its one slot; a third distinct flag throws.
        if (slot == nullptr || slot == &flag) {
            slot = &flag;
            return;
        }
    }
    throw std::logic_error("FrameLoop::quitWhen: more quit flags than the loop holds");
}

bool FrameLoop::quitFlagRaised() const {
    for (const std::atomic<bool>* flag : m_quitFlags) {
        if (flag != nullptr && flag->load()) {
            return true;
        }
    }
    return false;
}

void FrameLoop::step() {
    engine::Engine& eng = m_.engine;
    engine::Micros delta = eng.clock.delta();
    m_.scripts.runDue(eng.clock.now());
    for (const InputSource& source : m_inputOrder) {
        source.system->input(m_.world);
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
    eng.mainThread.runDue(eng.clock.now());
    m_.scenes.endOfFrame();
    if (quitFlagRaised() && !eng.app.quitRequested()) {
        eng.app.quit();
    }
    for (auto& s : m_systems) {
        s->render(m_.world);
    }
    if (eng.prefs != nullptr) {
        eng.prefs->beginFlush();
    }
    m_.trace.flush();
    eng.clock.advance(frameLength());
}

namespace {

// Real time may run up to four times game time (time scale), plus a margin; saturates.
engine::Micros realTimeLimit(engine::Micros gameTime) {
    constexpr engine::Micros kMargin = engine::toMicros(10);
    constexpr engine::Micros kMax = std::numeric_limits<engine::Micros>::max();
    if (gameTime <= 0) {
        return kMargin;
    }
    // Compares by division first, so that the multiplication cannot overflow.
    return gameTime > (kMax - kMargin) / 4 ? kMax : gameTime * 4 + kMargin;
}

}  // namespace

bool FrameLoop::runsOn(engine::Micros time) const {
    // Both limits are inclusive: a frame starting exactly at `time` still runs.
    return m_.engine.clock.now() <= time && m_.engine.clock.unscaledNow() <= realTimeLimit(time) &&
           !m_.engine.app.quitRequested() && !m_.trace.failed();
}

void FrameLoop::stepUntil(engine::Micros time) {
    while (runsOn(time)) {
        step();
    }
}

}  // namespace runtime
