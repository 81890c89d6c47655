#pragma once
// The analytics service and the crash reporter of one run, installed behind engine/ for as long
// as the runtime that owns this system lives.

#include <memory>

#include "runtime/runtime.hpp"
#include "runtime/system.hpp"
#include "sdk/analytics_service.hpp"
#include "sdk/crash_reports.hpp"

namespace sdk {

class AnalyticsServices : public runtime::System {
  public:
    AnalyticsServices(runtime::Runtime& rt, engine::DependencyStatus status);
    ~AnalyticsServices() override;

    AnalyticsService& analytics() { return *m_analytics; }
    CrashReports& crashes() { return *m_crashes; }

  private:
    engine::Engine& m_engine;
    std::unique_ptr<AnalyticsService> m_analytics;
    std::unique_ptr<CrashReports> m_crashes;
};

// Adds the services to `rt`; the returned system lives as long as the runtime.
AnalyticsServices& installAnalyticsServices(runtime::Runtime& rt, engine::DependencyStatus status);

}  // namespace sdk
