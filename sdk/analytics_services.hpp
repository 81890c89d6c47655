#pragma once
// The analytics service and the crash reporter of one run, installed behind engine/ for as long
// as the runtime that owns this system lives.

#include <filesystem>
#include <memory>

#include "engine/engine.hpp"
#include "runtime/system.hpp"
#include "runtime/systems.hpp"
#include "runtime/world.hpp"
#include "sdk/analytics_service.hpp"
#include "sdk/crash_reports.hpp"

namespace sdk {

// The system's row in the game's system table.
inline constexpr const char* kAnalyticsSystemName = "analytics";

struct AnalyticsSettings {
    // Where analytics.jsonl and crashes/ go.
    std::filesystem::path dataDir;
    // What the dependency check answers.
    engine::DependencyStatus status = engine::DependencyStatus::Available;
    // Whether fatal signals of this process leave a report (the game's own runs; not tests).
    bool crashHandlers = false;
};

class AnalyticsServices : public runtime::System {
  public:
    AnalyticsServices(engine::Engine& engine, const AnalyticsSettings& settings);
    ~AnalyticsServices() override;

    AnalyticsService& analytics() { return *m_analytics; }
    CrashReports& crashes() { return *m_crashes; }

  private:
    engine::Engine& m_engine;
    std::unique_ptr<AnalyticsService> m_analytics;
    std::unique_ptr<CrashReports> m_crashes;
};

// Adds the services to the run; the returned system lives as long as the runtime.
AnalyticsServices& installAnalyticsServices(runtime::World& world, runtime::Systems& systems,
                                            const AnalyticsSettings& settings);

}  // namespace sdk
