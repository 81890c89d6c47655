#pragma once
// What the object model needs from the engine that runs it, handed down so that nothing here
// includes the services: where trace lines go, the queue that sequences and delayed calls wait
// in and the game time they count from, and where an error caught around a behaviour's
// operation goes. The running engine installs itself as host; hosts nest, the newest is
// current. With none installed nothing is traced.

#include <string>

#include "engine/core/game_time.hpp"

namespace engine {

class Scheduler;
class TraceSink;

class CoreHost {
  public:
    // The current host; std::logic_error when none is running.
    static CoreHost& current();
    static CoreHost* installed();

    virtual TraceSink* traceSink() const = 0;
    virtual Scheduler& sequenceQueue() = 0;
    virtual Micros gameNow() const = 0;
    virtual void logError(const std::string& message) = 0;
    // Logs `where: message` and hands it to the crash reporter, if any.
    virtual void reportCaughtException(const std::string& where, const std::string& message) = 0;

  protected:
    CoreHost();
    virtual ~CoreHost();
    CoreHost(const CoreHost&) = delete;
    CoreHost& operator=(const CoreHost&) = delete;

  private:
    CoreHost* m_previous;
};

}  // namespace engine
