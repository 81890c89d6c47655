#pragma once
// The run-script commands every run understands, one handler per command kind. Back ends add
// their own kinds (autopilot, adsim) to the same table.

#include <map>

#include "runtime/script_runner.hpp"

namespace runtime {

class Runtime;

std::map<ScriptCommand::Kind, ScriptRunner::Handler> builtinCommands(Runtime& rt);

}  // namespace runtime
