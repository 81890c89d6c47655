/*
 * Steps through a script with a cursor that setScript puts back to the start, and passes each
 * command that has come due to the handler stored for its kind. A kind without a handler logs an
 * error and the script goes on.
 */
#include "runtime/script_runner.hpp"

namespace runtime {

namespace {

const char* kindName(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Autopilot:
            return "autopilot";
        case ScriptCommand::Kind::AdSim:
            return "adsim";
        case ScriptCommand::Kind::Key:
            return "key";
        case ScriptCommand::Kind::Hold:
            return "hold";
        case ScriptCommand::Kind::Release:
            return "release";
        default:
            return "command";
    }
}

}  // namespace

void ScriptRunner::setScript(RunScript script) {
    m_script = std::move(script);
    m_next = 0;
}

void ScriptRunner::setHandler(ScriptCommand::Kind kind, Handler handler) {
    m_handlers[kind] = std::move(handler);
}

void ScriptRunner::runDue(engine::Micros now) {
    // Stops at the first command not yet due, so commands must be sorted by time: with times 100
    // and 300, now = 200 runs only the first.
    while (m_next < m_script.commands.size() && m_script.commands[m_next].atMicros <= now) {
        run(m_script.commands[m_next++]);
    }
}

void ScriptRunner::run(const ScriptCommand& command) {
    auto it = m_handlers.find(command.kind);
    if (it == m_handlers.end()) {
        m_log.error(where(command) + kindName(command.kind) + " is not available in this run");
        return;
    }
    it->second(command);
}

std::string ScriptRunner::where(const ScriptCommand& command) {
    return "script line " + std::to_string(command.line) + ": ";
}

}  // namespace runtime
