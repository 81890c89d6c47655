#pragma once
// The analytics service as behaviours see it: a dependency check whose continuation runs once,
// on the service's worker thread (not the main thread), with the status; the default application
// instance; and events by name. Without an installed service every check answers Missing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DependencyStatus {
    Available,
    Missing,
    Outdated,
    Updating,
    Disabled,
    NoPermission,
    Invalid,
    Unknown,
};

// The status's name as logs and the command line write it ("available", "no_permission").
const char* dependencyStatusName(DependencyStatus status);
// The status named `name`; false when no status has that name.
bool parseDependencyStatus(std::string_view name, DependencyStatus& out);
// Every status name, available first.
std::vector<std::string> dependencyStatusNames();

struct AnalyticsApp {
    std::string name;
};

class AnalyticsSdk {
  public:
    using Continuation = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsSdk() = default;

    // Asks the service to check and fix its dependencies; `then` runs once when the answer comes,
    // on a worker thread. It must touch only this service and the log.
    virtual void checkAndFixDependencies(Continuation then) = 0;
    // The default application instance; only meaningful after an Available check.
    virtual AnalyticsApp defaultApp() = 0;
    // Any thread: sends one event with no parameters.
    virtual void logEvent(const std::string& name) = 0;
};

// The service that answers Missing on the calling thread and sends nothing: what analytics()
// answers when none is installed.
AnalyticsSdk& nullAnalytics();

}  // namespace engine
