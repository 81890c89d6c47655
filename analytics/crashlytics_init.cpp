#include "analytics/crashlytics_init.hpp"

#include <string>

#include "engine/access/analytics.hpp"
#include "engine/access/crash_reports.hpp"
#include "engine/access/log.hpp"
#include "engine/sdk/analytics_sdk.hpp"
#include "engine/sdk/crash_reporter.hpp"

// As in FireBaseCustomScript, the continuation may run off the main thread: it reaches only the
// service, the crash reporter's setting and the log.
void CrashlyticsInit::start() {
    engine::AnalyticsSdk& sdk = engine::analytics();
    engine::CrashReporter* reporter = engine::crashReporter();
    engine::Log& log = engine::log();
    sdk.checkAndFixDependencies([&sdk, reporter, &log](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) {
            sdk.defaultApp();
            if (reporter != nullptr) {
                reporter->setReportUncaughtExceptionsAsFatal(true);
            }
        } else {
            log.error(std::string("Could not resolve all Firebase dependencies: ") +
                      engine::dependencyStatusName(status));
        }
    });
}
