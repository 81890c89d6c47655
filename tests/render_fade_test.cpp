// The "fade" motion: a black panel ramps in over its length instead of cutting to black, starts
// again each time it is shown, and in the window its middle frame is a darkened scene.

#include <gtest/gtest.h>

#include "engine/parts/animator.hpp"
#include "support/window_shot.hpp"

namespace {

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

struct Brightness {
    bool windowed = false;
    std::string output;
    double mean = -1;  // 0..1 over the picture, -1 without one
};

// Level 1's intro with the leopard warning touched at 4 s: its prompt shows for 3.5 s, then the
// fade.
Brightness shotAt(double seconds) {
    testing_support::WindowShot shot = testing_support::takeWindowShot(
        "--scene GamePlayed --level 0 --no-ads --until " + std::to_string(seconds),
        testing_support::ShotSetup().withScript("at 4 contact Instruction_Trigger\n"));
    Brightness out;
    out.output = shot.output;
    out.windowed = !shot.headless();
    if (shot.picture) {
        double sum = 0;
        for (unsigned char channel : shot.picture->rgb) {
            sum += channel;
        }
        out.mean = sum / static_cast<double>(shot.picture->rgb.size()) / 255.0;
    }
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
