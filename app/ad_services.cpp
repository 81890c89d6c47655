/*
 * Puts the simulated ad network and consent service into a run. The configuration is read first,
 * and the script's adsim lines can be tried on a copy of it. addAdServices then gives it to the
 * engine and to one system that owns both simulators. An adsim command met while running reaches
 * that system through the command handler.
 */
#include "app/ad_services.hpp"

#include "sdk/ad_network_simulator.hpp"
#include "sdk/consent_simulator.hpp"

namespace app {

namespace {

// Owns the two simulators for the run and lets the frame loop reach the ad network.
class AdServicesSystem final : public runtime::System {
  public:
    AdServicesSystem(runtime::Runtime& rt, const sdk::AdConfig& config)
        : m_config(config),
          m_network(rt.engine(), rt, rt.config().headless, config.simulator),
          m_consent(rt.engine(), rt.config().dataDir, rt.config().headless, config.consent) {
        // The network gets a function rather than a value, so each call reads the player's present
        // answer.
        m_network.readConsentWith([this] { return m_consent.declined(); });
    }

    void lateUpdate(runtime::World& world, engine::Micros delta) override {
        m_network.lateUpdate(world, delta);
    }

    // A bad key or value is an error line naming it; the settings stay as they were.
    void adsim(runtime::Runtime& rt, const runtime::ScriptCommand& command) {
        try {
            sdk::setAdConfigKey(m_config, command.target, command.text, command.quotedText);
        } catch (const sdk::AdConfigError& e) {
            rt.engine().log.error(runtime::ScriptRunner::where(command) + e.what());
            return;
        }
        // Both sections are copied whichever one the key belonged to. m_config keeps the changes
        // of earlier adsim commands, so they add up.
        m_network.settings() = m_config.simulator;
        m_consent.settings() = m_config.consent;
    }

  private:
    sdk::AdConfig m_config;
    sdk::AdNetworkSimulator m_network;
    sdk::ConsentSimulator m_consent;
};

}  // namespace

sdk::AdConfig readAdConfig(const std::string& explicitFile,
                           const std::filesystem::path& contentDir) {
    // A named file is loaded without a check that it exists, so a wrong path does not quietly fall
    // back to the shipped file.
    if (!explicitFile.empty()) {
        return sdk::loadAdConfig(explicitFile);
    }
    std::filesystem::path shipped = contentDir / "config" / "ads.json";
    if (std::filesystem::exists(shipped)) {
        return sdk::loadAdConfig(shipped);
    }
    return {};
}

void checkAdSimCommands(const runtime::RunScript& script, const std::string& fileName,
                        const sdk::AdConfig& config) {
    // One copy takes all the lines in script order, so each is tried on top of those before it and
    // the caller's configuration stays unchanged.
    sdk::AdConfig trial = config;
    for (const auto& command : script.commands) {
        if (command.kind != runtime::ScriptCommand::Kind::AdSim) {
            continue;
        }
        try {
            sdk::setAdConfigKey(trial, command.target, command.text, command.quotedText);
        } catch (const sdk::AdConfigError& e) {
            throw runtime::ScriptError(fileName + ":" + std::to_string(command.line) + ": " +
                                       e.what());
        }
    }
}

void addAdServices(runtime::Runtime& rt, SystemSet& systems, const sdk::AdConfig& config) {
    rt.engine().adServices.managerSettings = config.manager;
    auto system = std::make_unique<AdServicesSystem>(rt, config);
    // Taken before the move, which leaves `system` empty. The handler keeps this pointer, so the
    // system must live as long as adsim commands can arrive.
    AdServicesSystem* services = system.get();
    systems.add("ad services", std::move(system));
    systems.setCommandHandler(
        runtime::ScriptCommand::Kind::AdSim,
        [&rt, services](const runtime::ScriptCommand& command) { services->adsim(rt, command); });
}

void installAdServices(runtime::Runtime& rt, const sdk::AdConfig& config) {
    SystemSet systems(rt);
    addAdServices(rt, systems, config);
    systems.commit();
}

}  // namespace app
