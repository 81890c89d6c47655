#pragma once
// The installed crash reporter.

#include <string>

#include "engine/sdk/crash_reporter.hpp"

namespace engine {

// The installed reporter, or null.
CrashReporter* crashReporter();
// Hands an exception caught around a behaviour's operation to the installed reporter, if any.
void reportCaughtException(const std::string& where, const std::string& message);

}  // namespace engine
