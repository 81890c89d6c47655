#pragma once
// Runs a run script's commands when game time reaches them, each through the handler registered
// for its kind: a table that the runtime fills with the built-in commands and that back ends
// extend (the autopilot, the ad network simulator).

#include <functional>
#include <map>

#include "engine/services/game_clock.hpp"
#include "engine/services/log.hpp"
#include "runtime/run_script.hpp"

namespace runtime {

class ScriptRunner {
  public:
    using Handler = std::function<void(const ScriptCommand&)>;

    explicit ScriptRunner(engine::Log& log) : m_log(log) {}

    void setScript(RunScript script);
    void setHandler(ScriptCommand::Kind kind, Handler handler);
    // Frame phase 1: every command due at or before `now`, in file order.
    void runDue(engine::Micros now);
    // Runs a command now, as if a run script had it at this time.
    void run(const ScriptCommand& command);

    // "script line N: ", the start of a command's error line.
    static std::string where(const ScriptCommand& command);

  private:
    engine::Log& m_log;
    RunScript m_script;
    size_t m_next = 0;
    std::map<ScriptCommand::Kind, Handler> m_handlers;
};

}  // namespace runtime
