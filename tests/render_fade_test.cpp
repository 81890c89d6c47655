// The "fade" motion: a black panel ramps in over its length instead of cutting to black, starts
// again each time it is shown, and in the window its middle frame is a darkened scene.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <fstream>

#include "engine/parts/animator.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

void runFrames(engine::Animator& animator, uint64_t& frame, int count) {
    for (int i = 0; i < count; ++i) {
        animator.advance(1.0 / 60, ++frame);
    }
}

TEST(FadeMotion, RampsInOverItsLengthAndStartsAgainWhenShownAgain) {
    engine::Animator fade;
    fade.motion = "fade";
    uint64_t frame = 0;
    runFrames(fade, frame, 12);
    EXPECT_NEAR(fade.fadeLevel(), 0.5f, 0.01f) << "half way at 0.2 s";
    runFrames(fade, frame, 60);
    EXPECT_FLOAT_EQ(fade.fadeLevel(), 1.0f) << "opaque once the ramp is over";

    frame += 30;  // hidden for half a second: the frame loop skipped it
    runFrames(fade, frame, 1);
    EXPECT_LT(fade.fadeLevel(), 0.1f) << "shown again, it fades in again";

    engine::Animator walk;
    walk.motion = "walk";
    EXPECT_FLOAT_EQ(walk.fadeLevel(), 1.0f) << "other motions leave the image's alpha alone";
}

bool haveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct Brightness {
    bool windowed = false;
    std::string output;
    double mean = -1;  // 0..1 over the picture, -1 without one
};

// Level 1's intro with the leopard warning touched at 4 s: its prompt shows for 3.5 s, then the
// fade.
Brightness shotAt(double seconds) {
    auto dir = testing_support::freshDirectory("fade");
    fs::path png = dir / "shot.png";
    std::ofstream(dir / "script.txt") << "at 4 contact Instruction_Trigger\n";
    std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
    if (std::getenv("DISPLAY") == nullptr && haveCommand("xvfb-run")) {
        command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    command += std::string(WILDCARGO_BINARY) + " --scene GamePlayed --level 0 --no-ads" +
               " --data-dir " + (dir / "data").string() + " --script " +
               (dir / "script.txt").string() + " --screenshot " + png.string() + " --until " +
               std::to_string(seconds) + " 2>&1";
    testing_support::CommandResult run = testing_support::runCommand(command);
    Brightness out;
    out.output = run.out;
    out.windowed = run.out.find("running headless") == std::string::npos;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    if (data != nullptr) {
        double sum = 0;
        size_t count = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
        for (size_t i = 0; i < count; ++i) {
            sum += data[i];
        }
        out.mean = sum / static_cast<double>(count) / 255.0;
        stbi_image_free(data);
    }
    fs::remove_all(dir);
    return out;
}

TEST(FadeScreenshot, TheMiddleOfAFadeIsADarkenedSceneNotBlack) {
    Brightness before = shotAt(7.4);
    if (!before.windowed) {
        GTEST_SKIP() << "no window could be opened here: " << before.output;
    }
    Brightness middle = shotAt(7.7);
    Brightness after = shotAt(8.5);
    ASSERT_GT(before.mean, 0.1) << before.output;
    ASSERT_GE(middle.mean, 0) << middle.output;
    EXPECT_GT(middle.mean, 0.25 * before.mean) << "not black half way through";
    EXPECT_LT(middle.mean, 0.75 * before.mean) << "not the full scene either";
    EXPECT_LT(after.mean, 0.1 * before.mean) << "black once the fade is over";
}

}  // namespace
