#pragma once
// The crash reporter as the game sees it: exceptions that escape a behaviour's operation are
// reported as non-fatal, or as fatal once the setting says so. Fatal signals are the installed
// reporter's own business.

#include <string>

namespace engine {

class CrashReporter {
  public:
    virtual ~CrashReporter() = default;

    // Any thread.
    virtual void setReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual bool reportsUncaughtExceptionsAsFatal() const = 0;
    // Main thread: an exception that escaped `where` (an object's path and an operation).
    virtual void reportException(const std::string& where, const std::string& message) = 0;
};

}  // namespace engine
