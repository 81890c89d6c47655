#pragma once
// One step of a scripted level sequence (an intro, its skip, a closing sequence) as a level file
// writes it, "OP TARGET [VALUE]":
//   on, off T         activate or deactivate an object field of GamePlayVorn ("objects[15]",
//                     "StartBtn"); a Timelines entry plays its cut-scene while it is on
//   walk T            enable T's animator, then its waypoint follower
//   animate T         enable T's animator only
//   place T           the truck to marker T's position, then its rotation
//   kinematic T       make T's rigid body kinematic
//   play, pause, stop S        an audio field of GamePlayVorn
//   volume S LEVEL    the volume of the first audio source on S's object
//   reward            start the reward sequence Complete
//   wait SECONDS
// Steps are parsed and checked when the level file loads and applied through the controller's
// own fields, so the trace names them as the controller's (`GamePlayVorn.objects[15]`).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/timed_sequence.hpp"

class GamePlayVorn;

struct ScriptStep {
    enum class Op {
        Wait,
        On,
        Off,
        Walk,
        Animate,
        Place,
        Kinematic,
        Play,
        Pause,
        Stop,
        Volume,
        Reward
    };
    Op op = Op::Wait;
    double seconds = 0;  // Wait
    float volume = 0;    // Volume
    size_t field = 0;    // the target's row in the field tables (script_step.cpp)
    size_t index = 0;    // the entry of a list field

    bool isWait() const { return op == Op::Wait; }
    // Runs the step's effect on `game`; a wait does nothing here (its player waits).
    void apply(GamePlayVorn& game) const;

    // The step that `text` writes, or nothing with `why` saying what was expected.
    static std::optional<ScriptStep> parse(const std::string& text, std::string& why);
};

// The steps of one sequence, bound from a list of step texts; each text that is not a step is
// reported with its file and the JSON pointer of its entry.
class ScriptSteps {
  public:
    // Binds the list; `waitsAllowed` false for a list applied all at once (a skip).
    void bind(engine::FieldSource& src, bool waitsAllowed);

    bool empty() const { return m_steps.empty(); }
    // Seconds from the first step to the last: what the waits add up to.
    double length() const;
    // The steps in order, waiting where they wait. Started with startSequence, the steps before
    // the first wait run before the starter goes on.
    engine::TimedSequence play(GamePlayVorn& game) const;
    // Every step at once, in order (a list without waits).
    void applyAll(GamePlayVorn& game) const;

  private:
    std::vector<ScriptStep> m_steps;
};
