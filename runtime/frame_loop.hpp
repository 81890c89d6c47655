#pragma once
// One frame in the written order: (1) run-script commands and input, (2) start of newly active
// behaviours, (3) fixed physics steps with contacts, (4) update, then movers and cut-scenes,
// (5) due sequence steps and delayed calls, (6) callbacks queued for the main thread (systems, then
// service workers), (7) destruction and the scene change, (8) render, preferences and trace
// flushed. Then game time advances by one frame.

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "runtime/behaviour_runner.hpp"
#include "runtime/scene_director.hpp"
#include "runtime/script_runner.hpp"
#include "runtime/system.hpp"
#include "runtime/trace_writer.hpp"

namespace runtime {

// Frame lengths that take the place of the fixed rate's: a replay's recorded ones.
class FrameLengths {
  public:
    virtual ~FrameLengths() = default;
    // The length of frame `frame`, or 0 where the fixed rate's stands.
    virtual engine::Micros lengthOf(uint64_t frame) const = 0;
};

class FrameLoop {
  public:
    struct Parts {
        engine::Engine& engine;
        World& world;
        ScriptRunner& scripts;
        BehaviourRunner& behaviours;
        SceneDirector& scenes;
        TraceWriter& trace;
    };

    FrameLoop(Parts parts, int fps) : m_(parts), m_fps(fps) {}

    // Systems run in the order they are added, except in the input phase: there a source with
    // a higher `inputPriority` runs later, so that its controls win (ties in add order).
    void addSystem(std::unique_ptr<System> system, int inputPriority = 0);
    // A flag set from outside the loop (a signal handler, a replay's recorded quit): once one is
    // up, the frame that sees it quits as on a quit command, before its render hooks run, so
    // that a session recorder sees the quit in the frame it happened.
    void quitWhen(const std::atomic<bool>& flag);
    const std::vector<std::unique_ptr<System>>& systems() const { return m_systems; }

    void step();
    // Steps while game time has not passed `time`, unless quit is asked for first. A time
    // scale left at 0 does not hang the run: real (unscaled) time bounds it too.
    void stepUntil(engine::Micros time);
    // Whether stepUntil(time) would run another frame now.
    bool runsOn(engine::Micros time) const;
    // The length of the coming frame: whole microseconds that add up to exact seconds.
    engine::Micros frameLength() const;
    // Null for the fixed rate; the source outlives the loop's use of it.
    void setFrameLengths(const FrameLengths* lengths) { m_lengths = lengths; }

  private:
    bool quitFlagRaised() const;

    Parts m_;
    int m_fps;
    const FrameLengths* m_lengths = nullptr;
    std::vector<std::unique_ptr<System>> m_systems;
    std::array<const std::atomic<bool>*, 2> m_quitFlags{};
    struct InputSource {
        int priority;
        System* system;
    };
    std::vector<InputSource> m_inputOrder;
};

}  // namespace runtime
