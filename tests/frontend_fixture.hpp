#pragma once
// A front-end run on the game's own splash and menu scenes, with the store prepared before the
// scene starts, an optional ads manager kept across loads, and queries over the trace.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/services/preference_store.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

namespace frontend_test {

using Json = nlohmann::json;

inline constexpr double kFrame = 1.0 / 60;

struct FrontendRun {
    testing_support::TestRuntime test;

    engine::PreferenceStore& prefs() { return *test.rt().engine().prefs; }
    engine::Device& device() { return test.rt().engine().device; }

    // The menu as a player who has been here before sees it.
    void returning(const std::string& name = "Ana", int avatar = 0) {
        prefs().setInt("GetInfo", 1);
        prefs().setInt("UserInfo", 1);
        prefs().setString("UserName", name);
        prefs().setInt("UserProfile", avatar);
    }
    void withAds() { test.rt().addSurvivor("prefabs/ads_manager.json"); }
    void start(const std::string& scene, const std::string& script = "") {
        if (!script.empty()) {
            test.runScript(script);
        }
        test.start(scene);
    }
    void runUntil(double seconds) { test.runUntil(seconds); }
    double now() { return engine::toSeconds(test.rt().engine().clock.now()); }

    std::vector<Json> lines(const std::string& ev) const { return test.trace(ev); }
    // The `ads` operations called, in order, from `from` seconds on.
    std::vector<std::string> adsOps(double from = 0, double to = 1e9) const {
        return testing_support::fieldOf<std::string>(
            testing_support::between(test.trace("ads"), from, to), "op");
    }
    // Times at which the object at `obj` was switched to `on`.
    std::vector<double> activeTimes(const std::string& obj, bool on) const {
        return testing_support::activeTimes(test.trace("active"), "obj", obj, on);
    }
    // The texts a label at `obj` showed, in order.
    std::vector<std::string> labels(const std::string& obj) const {
        return testing_support::fieldOf<std::string>(
            testing_support::where(test.trace("label"), "obj", obj), "text");
    }
    std::vector<double> loadTimes(const std::string& scene) const {
        return testing_support::timesOf(testing_support::where(test.trace("load"), "name", scene));
    }
    std::vector<std::string> errors() const { return test.errors(); }
    engine::Object& object(const std::string& path) {
        engine::Object* obj = test.rt().find(path);
        if (obj == nullptr) {
            throw std::runtime_error("no object at " + path);
        }
        return *obj;
    }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
};

}  // namespace frontend_test
