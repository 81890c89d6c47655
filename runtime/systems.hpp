#pragma once
// How a back end joins a run: it hands over its systems by name and answers run-script
// commands. Where a system runs among the others is read off the game's system table (app/),
// not off the order of these calls; back ends see the run itself only as a World.

#include <memory>
#include <string_view>

#include "runtime/run_script.hpp"
#include "runtime/script_runner.hpp"
#include "runtime/system.hpp"

namespace runtime {

class Systems {
  public:
    // `name` is the system's row in the table; an unknown name is a programming error.
    virtual void add(std::string_view name, std::unique_ptr<System> system) = 0;
    virtual void setCommandHandler(ScriptCommand::Kind kind, ScriptRunner::Handler handler) = 0;

  protected:
    ~Systems() = default;
};

}  // namespace runtime
