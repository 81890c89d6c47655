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

struct WindowShot {
    int status = -1;
    std::string output;
    std::optional<Picture> picture;
    // The run fell back to headless: no OpenGL ES 3 context could be had.
    bool headless() const { return output.find("running headless") != std::string::npos; }
};

// `script` is a run script's text, none when empty.
inline WindowShot takeWindowShot(bool fixtures, const std::string& args,
                                 const std::string& script = "") {
    auto dir = freshDirectory("window-shot");
    std::filesystem::path png = dir / "shot.png";
    std::string extra;
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        extra = " --script " + (dir / "script.txt").string();
    }
    // Leak checks of a window run would report the GL driver's own allocations.
    std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
    if (fixtures) {
        command += "WILDCARGO_CONTENT=" + fixtureContent().string() + " ";
    }
    if (std::getenv("DISPLAY") == nullptr &&
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    command += std::string(fixtures ? WILDCARGO_FIXTURE_BINARY : WILDCARGO_BINARY) +
               " --data-dir " + (dir / "data").string() + " --screenshot " + png.string() + extra +
               " " + args + " 2>&1";
    CommandResult run = runCommand(command);
    WindowShot shot{run.status, std::move(run.out), Picture::load(png)};
    std::filesystem::remove_all(dir);
    return shot;
}

}  // namespace testing_support
