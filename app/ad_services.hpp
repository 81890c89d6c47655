#pragma once
// The run's advertising services: the ads configuration (--ads-config, else the shipped
// content/config/ads.json), the simulated ad network and consent service installed behind
// engine/, and the `adsim` run-script command that changes them while running.

#include <filesystem>
#include <optional>
#include <string>

#include "app/system_table.hpp"
#include "runtime/run_script.hpp"
#include "runtime/runtime.hpp"
#include "sdk/ad_config.hpp"

namespace app {

// `explicitFile` empty: the content's default file, or built-in defaults when there is none.
// Throws sdk::AdConfigError.
sdk::AdConfig readAdConfig(const std::string& explicitFile,
                           const std::filesystem::path& contentDir);

// Every adsim line of the script applied to a copy of `config`: throws runtime::ScriptError
// "FILE:LINE: …" naming the first bad key or value.
void checkAdSimCommands(const runtime::RunScript& script, const std::string& fileName,
                        const sdk::AdConfig& config);

// Installs both simulators and the adsim handler; the manager settings reach the ads manager
// when it wakes.
void addAdServices(runtime::Runtime& rt, SystemSet& systems, const sdk::AdConfig& config);
// The same, committed at once (tests).
void installAdServices(runtime::Runtime& rt, const sdk::AdConfig& config);

}  // namespace app
