#pragma once
// The advertising configuration of a run: the ads manager's settings under its own field names,
// the simulated ad network's behaviour and the consent service's. Read from a JSON file (the
// shipped default is content/config/ads.json) and changed while running by dotted key.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/sdk/ads_sdk.hpp"

namespace sdk {

struct AdNetworkSettings {
    // The chance that a load succeeds, per format name ("banner", "interstitial", …).
    std::map<std::string, double> fill = {{"banner", 1.0},
                                          {"interstitial", 1.0},
                                          {"rewarded", 1.0},
                                          {"rewarded_interstitial", 1.0},
                                          {"app_open", 1.0}};
    double latency = 0.5;  // seconds from a load to its result
    double display = 5.0;  // seconds a full-screen ad stays up in headless runs
    bool backgroundOnShow = true;
    // Seconds after a full-screen ad went on screen in which another show fails; 0 for none.
    double frequencyCap = 0;
};

struct ConsentSettings {
    bool required = true;
    bool accept = true;  // the player's answer to the form
    int revision = 1;    // of the form: an answer to an older one no longer stands
    std::optional<std::string> updateError;
    std::optional<std::string> formError;
};

struct AdConfig {
    engine::AdsManagerSettings manager;
    AdNetworkSettings simulator;
    ConsentSettings consent;

    nlohmann::json toJson() const;
};

// `where#/pointer: expected …`, or a file that cannot be read.
class AdConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// The file itself is missing or cannot be read.
class AdConfigUnreadable : public AdConfigError {
  public:
    using AdConfigError::AdConfigError;
};

// Every key is optional; an unknown key or a value of the wrong kind is refused.
AdConfig parseAdConfig(const nlohmann::json& doc, const std::string& where);
// Throws AdConfigError when the file is missing, unreadable or malformed.
AdConfig loadAdConfig(const std::filesystem::path& file);

// Sets one simulator or consent key (`simulator.fill.interstitial`, `consent.answer`) from a
// run-script value: quoted text is a string, else JSON (numbers, true, false, null) or a bare
// word. Throws AdConfigError naming the key.
void setAdConfigKey(AdConfig& config, const std::string& key, const std::string& value,
                    bool quoted);

}  // namespace sdk
