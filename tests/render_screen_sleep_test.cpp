// What the window is asked about the screen saver as the device's sleep time-out changes, and
// the time-out a level sets.

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/device.hpp"
#include "frontend/level_selection.hpp"
#include "render/platform/screen_sleep.hpp"
#include "support/test_runtime.hpp"

namespace {

struct Recorded {
    std::vector<bool> asked;  // true: may dim
    render::ScreenSleep sleep{[this](bool mayDim) { asked.push_back(mayDim); }};
};

}  // namespace

TEST(ScreenSleep, TheWindowIsToldAtTheStartAndOnEveryChangeOnly) {
    constexpr int kNever = engine::Device::kNeverSleep;
    struct Case {
        std::vector<int> timeouts;
        std::vector<bool> asked;
    };
    const Case cases[] = {
        {{30, 30, 30}, {true}},
        {{kNever, kNever}, {false}},
        {{30, kNever, kNever, 30, 15, kNever}, {true, false, true, false}},
        {{0, 30}, {true}},
    };
    for (const Case& c : cases) {
        Recorded r;
        for (int timeout : c.timeouts) {
            r.sleep.follow(timeout);
        }
        EXPECT_EQ(r.asked, c.asked) << "after " << c.timeouts.size() << " time-outs";
    }
}

// The menu leaves the system's time-out; a level keeps the display awake from its start.
TEST(ScreenSleep, ALevelKeepsTheScreenAwake) {
    testing_support::TestRuntime test;
    Recorded r;
    LevelSelection::Level_No = 2;
    test.start("MainMenued");
    for (double t = 0.1; t <= 1.0; t += 0.1) {
        test.runUntil(t);
        r.sleep.follow(test.rt().engine().device.sleepTimeout());
    }
    test.start("GamePlayed");
    for (double t = 1.1; t <= 2.0; t += 0.1) {
        test.runUntil(t);
        r.sleep.follow(test.rt().engine().device.sleepTimeout());
    }
    EXPECT_EQ(r.asked, (std::vector<bool>{true, false}));
}
