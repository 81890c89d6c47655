#include "sdk/analytics_services.hpp"

namespace sdk {

AnalyticsServices::AnalyticsServices(runtime::Runtime& rt, engine::DependencyStatus status)
    : m_engine(rt.engine()),
      m_analytics(std::make_unique<AnalyticsService>(rt.config().dataDir, status,
                                                     m_engine.mainThread, m_engine.clock)),
      m_crashes(std::make_unique<CrashReports>(rt.config().dataDir, m_engine.clock)) {
    m_engine.analytics = m_analytics.get();
    m_engine.crashReporter = m_crashes.get();
}

AnalyticsServices::~AnalyticsServices() {
    if (m_engine.analytics == m_analytics.get()) {
        m_engine.analytics = nullptr;
    }
    if (m_engine.crashReporter == m_crashes.get()) {
        m_engine.crashReporter = nullptr;
    }
}

AnalyticsServices& installAnalyticsServices(runtime::Runtime& rt, engine::DependencyStatus status) {
    auto system = std::make_unique<AnalyticsServices>(rt, status);
    AnalyticsServices& installed = *system;
    rt.addSystem(std::move(system));
    return installed;
}

}  // namespace sdk
