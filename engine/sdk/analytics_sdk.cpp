/*
 * Translates dependency statuses to names and back through one table, and supplies the analytics
 * service that does nothing. Lookup, parsing and the list of names all scan that table, so their
 * spellings cannot drift apart.
 */
#include "engine/sdk/analytics_sdk.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {

// Row order is the order dependencyStatusNames() returns. The size must match the rows: a spare
// one would hold a null name, which the string code below cannot take.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kStatusNames = {{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::Missing, "missing"},
    {DependencyStatus::Outdated, "outdated"},
    {DependencyStatus::Updating, "updating"},
    {DependencyStatus::Disabled, "disabled"},
    {DependencyStatus::NoPermission, "no_permission"},
    {DependencyStatus::Invalid, "invalid"},
    {DependencyStatus::Unknown, "unknown"},
}};

class NullAnalytics : public AnalyticsSdk {
  public:
    // The continuation has finished before this returns, so a caller must not hold a lock that it
    // also takes.
    void checkAndFixDependencies(Continuation then) override { then(DependencyStatus::Missing); }
    AnalyticsApp defaultApp() override { return {}; }
    void logEvent(const std::string&) override {}
};

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : kStatusNames) {
        if (value == status) {
            return name;
        }
    }
    return "unknown";
}

bool parseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (const auto& [value, statusName] : kStatusNames) {
        if (name == statusName) {
            // Written only on an exact, case-sensitive match; otherwise the caller's value is left
            // as it was.
            out = value;
            return true;
        }
    }
    return false;
}

std::vector<std::string> dependencyStatusNames() {
    std::vector<std::string> names;
    for (const auto& entry : kStatusNames) {
        names.emplace_back(entry.second);
    }
    return names;
}

AnalyticsSdk& nullAnalytics() {
    static NullAnalytics none;
    return none;
}

}  // namespace engine
