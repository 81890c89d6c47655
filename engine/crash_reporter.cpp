/*
 * Passes caught exceptions to the current engine's reporter, and drops them when no engine or
 * reporter is installed.
 */
#include "engine/crash_reporter.hpp"

#include "engine/engine.hpp"

namespace engine {

CrashReporter* crashReporter() {
    return Engine::installed() ? Engine::current().crashReporter : nullptr;
}

void reportCaughtException(const std::string& where, const std::string& message) {
    if (CrashReporter* reporter = crashReporter()) {
        reporter->reportException(where, message);
    }
}

}  // namespace engine
