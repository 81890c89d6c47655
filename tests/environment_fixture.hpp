#pragma once
// A run of the environment fixture scenes (the gameplay fixture plus the weather, paint and
// device-tier behaviours on placeholders under Env/), with the trace read back as short
// "what changed" strings.

#include <cmath>
#include <string>
#include <vector>

#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

namespace environment_test {

using Json = nlohmann::json;
inline constexpr double kFrame = 1.0 / 60;

struct EnvRun {
    testing_support::TestRuntime test{testing_support::fixtureContent()};

    // `memoryMB`, when given, is what the device reports from before the scene loads.
    EnvRun(int level, const std::string& script, bool withAds = true, int memoryMB = 0) {
        LevelSelection::Level_No = level;
        if (memoryMB > 0) {
            test.rt().engine().device.setMemoryMB(memoryMB);
        }
        if (!script.empty()) {
            test.runScript(script);
        }
        test.start(withAds ? "EnvironmentAds" : "EnvironmentNoAds");
    }

    void runUntil(double seconds) { test.runUntil(seconds); }

    static std::string refName(const Json& line) {
        std::string ref = line.value("ref", "");
        size_t dot = ref.find('.');
        return dot == std::string::npos ? ref : ref.substr(dot + 1);
    }

    static std::string value(const Json& v) {
        if (v.is_array() && v.size() == 4 && v[0].is_number()) {
            return std::to_string(static_cast<int>(std::lround(v[0].get<double>() * 255)));
        }
        if (v.is_array()) {
            std::string out;
            for (const auto& e : v) {
                if (!out.empty()) {
                    out += ',';
                }
                out += e.get<std::string>();
            }
            return out;
        }
        if (v.is_number_float()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v.get<double>());
            return buf;
        }
        return v.is_string() ? v.get<std::string>() : v.dump();
    }

    // `render` and `active` lines that came from `owner` (a class name) or set the scene-wide
    // look, between `from` and `to` seconds, as "wind off", "sky bark", "materials road asphalt".
    std::vector<std::string> changes(const std::string& owner, double from, double to) const {
        std::vector<std::string> out;
        for (const auto& line : test.trace()) {
            double t = line["t"];
            if (t < from - 1e-9 || t > to + 1e-9) {
                continue;
            }
            const std::string ev = line["ev"];
            const std::string ref = line.value("ref", "");
            const bool ours = ref.rfind(owner + ".", 0) == 0;
            if (ev == "active" && ours) {
                out.push_back(refName(line) + (line["on"] == true ? " on" : " off"));
            } else if (ev == "render" && (ours || !line.contains("obj"))) {
                std::string prop = line["prop"];
                std::string what = ours ? refName(line) + " " : "";
                out.push_back(prop + " " + what + value(line["value"]));
            }
        }
        return out;
    }

    // Every line of `ev` at or after `from`, optionally only those whose `ref` is `ref`.
    std::vector<Json> after(double from, const std::string& ev, const std::string& ref = "") const {
        std::vector<Json> lines = testing_support::between(test.trace(ev), from);
        return ref.empty() ? lines : testing_support::where(lines, "ref", ref);
    }
};

}  // namespace environment_test
