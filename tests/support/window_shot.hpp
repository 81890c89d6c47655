#pragma once
// One window run of the game (or of the fixture build on fixture content) that leaves a
// screenshot, under Xvfb when there is no display. Only for the test binary, which knows where
// both builds are.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/picture.hpp"
#include "support/test_runtime.hpp"

namespace testing_support {

// What a window run starts from besides its arguments, set in a chain:
//     ShotSetup().withScript("at 1 click Canvas/Play\n").withAdsConfig(kConfig)
struct ShotSetup {
    bool fixtures = false;          // the fixture build on the fixture content
    std::filesystem::path content;  // else the game on this content folder, when given
    std::string script;             // a run script's text
    std::string prefs;              // stored preferences, in the data directory
    std::string adsConfig;          // an ads configuration, given with --ads-config
    std::filesystem::path dir;      // the run's folder, kept for the test to look into; else a
                                    // fresh one, removed after the run

    ShotSetup& withFixtures() { return set(fixtures, true); }
    ShotSetup& withContent(const std::filesystem::path& folder) { return set(content, folder); }
    ShotSetup& withScript(const std::string& text) { return set(script, text); }
    ShotSetup& withPrefs(const std::string& text) { return set(prefs, text); }
    ShotSetup& withAdsConfig(const std::string& text) { return set(adsConfig, text); }
    ShotSetup& in(const std::filesystem::path& folder) { return set(dir, folder); }

  private:
    template <class T, class V>
    ShotSetup& set(T& member, const V& value) {
        member = value;
        return *this;
    }
};

struct WindowShot {
    int status = -1;
    std::string output;
    std::optional<Picture> picture;
    // The run fell back to headless: no OpenGL ES 3 context could be had.
    bool headless() const { return output.find("running headless") != std::string::npos; }
};

// The run's data directory is DIR/data and its picture DIR/shot.png.
inline WindowShot takeWindowShot(const std::string& args, const ShotSetup& setup = {}) {
    const std::filesystem::path dir = setup.dir.empty() ? freshDirectory("window-shot") : setup.dir;
    const std::filesystem::path png = dir / "shot.png";
    std::string extra;
    if (!setup.prefs.empty()) {
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.json") << setup.prefs;
    }
    if (!setup.adsConfig.empty()) {
        std::ofstream(dir / "ads.json") << setup.adsConfig;
        extra += " --ads-config " + (dir / "ads.json").string();
    }
    if (!setup.script.empty()) {
        std::ofstream(dir / "script.txt") << setup.script;
        extra += " --script " + (dir / "script.txt").string();
    }
    // Under the sanitizers, leak checks of a window run would report the GL driver's and
    // D-Bus's own allocations, which the game cannot free.
    std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
    const std::filesystem::path content = setup.fixtures ? fixtureContent() : setup.content;
    if (!content.empty()) {
        command += "WILDCARGO_CONTENT=" + content.string() + " ";
    }
    if (std::getenv("DISPLAY") == nullptr &&
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    command += std::string(setup.fixtures ? WILDCARGO_FIXTURE_BINARY : WILDCARGO_BINARY) +
               " --data-dir " + (dir / "data").string() + " --screenshot " + png.string() + extra +
               " " + args + " 2>&1";
    CommandResult run = runCommand(command);
    // Only a picture the run wrote: opening a FIFO a test planted would wait for ever.
    WindowShot shot{run.status, std::move(run.out), std::nullopt};
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(png))) {
        shot.picture = Picture::load(png);
    }
    if (setup.dir.empty()) {
        std::filesystem::remove_all(dir);
    }
    return shot;
}

}  // namespace testing_support

// Skips the test when the run could not open a window.
#define SKIP_WITHOUT_WINDOW(shot)                                            \
    if ((shot).headless()) {                                                 \
        GTEST_SKIP() << "no window could be opened here: " << (shot).output; \
    }
