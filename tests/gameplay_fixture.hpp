#pragma once
// A gameplay run on the fixture scene GameplayMinimal (every GamePlayVorn field bound to a
// placeholder under Props/), with queries over its trace.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

namespace gameplay_test {

using Json = nlohmann::json;

// One frame at the fixed test rate, for "in the next frame" checks and time tolerances.
inline constexpr double kFrame = 1.0 / 60;

// A computed time as the trace prints it (whole microseconds), for exact comparisons.
inline double snap(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

struct GameplayRun {
    testing_support::TestRuntime test{testing_support::fixtureContent()};

    // Starts the fixture scene at `level`; `withAds` adds an ads manager that survives loads.
    explicit GameplayRun(int level, bool withAds = false, const std::string& script = "") {
        LevelSelection::Level_No = level;
        if (!script.empty()) {
            test.runScript(script);
        }
        test.start(withAds ? "GameplayMinimalAds" : "GameplayMinimal");
    }

    void runUntil(double seconds) { test.runUntil(seconds); }

    // Trace lines of `ev` whose `ref` (or, for audio and ads, `ref`/`op`) match.
    std::vector<Json> lines(const std::string& ev) const { return test.trace(ev); }

    // Times at which the field labelled `ref` ("GamePlayVorn.StartBtn") was switched to `on`.
    std::vector<double> activeTimes(const std::string& ref, bool on) const {
        return testing_support::activeTimes(test.trace("active"), "ref", ref, on);
    }
    std::optional<double> firstActive(const std::string& ref, bool on) const {
        auto times = activeTimes(ref, on);
        if (times.empty()) {
            return std::nullopt;
        }
        return times.front();
    }
    bool everActive(const std::string& ref, bool on) const {
        return firstActive(ref, on).has_value();
    }

    // Audio operations ("play", "pause", "stop", "volume") on the field labelled `ref`, with times.
    std::vector<double> audioTimes(const std::string& ref, const std::string& op) const {
        return testing_support::timesOf(testing_support::where(audioLines(ref), "op", op));
    }
    std::vector<Json> audioLines(const std::string& ref) const {
        return testing_support::where(test.trace("audio"), "ref", ref);
    }

    // Names of the sequences that started, in order.
    std::vector<std::string> sequencesStarted() const { return sequencesWith("start"); }
    std::vector<std::string> sequencesWith(const std::string& op) const {
        return testing_support::fieldOf<std::string>(
            testing_support::where(test.trace("seq"), "op", op), "name");
    }

    std::vector<std::string> adsCalls() const {
        return testing_support::fieldOf<std::string>(test.trace("ads"), "op");
    }
    // Log lines written by the gameplay logic: the skips' two messages and GamePlayVorn's
    // errors (other parts of the engine may log about the fixture's placeholders).
    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : test.trace("log")) {
            const std::string text = line["text"];
            if (text == "Internet Connection Available" ||
                text == "AdmobAdManager instance is NOT available" ||
                text.find("GamePlayVorn") != std::string::npos) {
                texts.push_back(text);
            }
        }
        return texts;
    }

    // The `value`s of `body` lines with `op` ("drag", "kinematic"), in order.
    std::vector<Json> bodyValues(const std::string& op) const {
        return testing_support::fieldOf<Json>(testing_support::where(test.trace("body"), "op", op),
                                              "value");
    }
};

}  // namespace gameplay_test
