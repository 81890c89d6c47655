#include "analytics/fire_base_custom_script.hpp"

#include <string>

#include "engine/access/analytics.hpp"
#include "engine/access/log.hpp"
#include "engine/sdk/analytics_sdk.hpp"

// The continuation runs on the service's worker thread: it captures nothing of this behaviour
// and touches only the service and the log, both safe from any thread.
void FireBaseCustomScript::start() {
    engine::AnalyticsSdk& sdk = engine::analytics();
    engine::Log& log = engine::log();
    sdk.checkAndFixDependencies([&sdk, &log](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) {
            sdk.defaultApp();
            log.info("Dependicies Found");
            sdk.logEvent(kStartEvent);
        } else {
            log.error(std::string("Could not resolve all Firebase dependencies: ") +
                      engine::dependencyStatusName(status));
        }
    });
}
