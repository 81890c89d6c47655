#include "sdk/analytics_services.hpp"

namespace sdk {

AnalyticsServices::AnalyticsServices(engine::Engine& engine, const AnalyticsSettings& settings)
    : m_engine(engine),
      m_analytics(std::make_unique<AnalyticsService>(settings.dataDir, settings.status,
                                                     m_engine.mainThread, m_engine.clock)),
      m_crashes(std::make_unique<CrashReports>(settings.dataDir, m_engine.clock)) {
    m_engine.analytics = m_analytics.get();
    m_engine.crashReporter = m_crashes.get();
    if (settings.crashHandlers) {
        m_crashes->installCrashHandlers();
    }
}

AnalyticsServices::~AnalyticsServices() {
    if (m_engine.analytics == m_analytics.get()) {
        m_engine.analytics = nullptr;
    }
    if (m_engine.crashReporter == m_crashes.get()) {
        m_engine.crashReporter = nullptr;
    }
}

AnalyticsServices& installAnalyticsServices(runtime::World& world, runtime::Systems& systems,
                                            const AnalyticsSettings& settings) {
    auto system = std::make_unique<AnalyticsServices>(world.engine(), settings);
    AnalyticsServices& installed = *system;
    systems.add(kAnalyticsSystemName, std::move(system));
    return installed;
}

}  // namespace sdk
