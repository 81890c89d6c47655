// The SDL device output on SDL's dummy driver, so no sound card is needed: it keeps the
// device's queue topped up to its lead and no further.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "audio/sdl_audio_output.hpp"

TEST(SdlAudioOutput, TopsTheDeviceQueueUpToItsLeadAndNoFurther) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto output = audio::SdlAudioOutput::open(error);
    if (output == nullptr) {
        GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    size_t lead = output->framesWanted(1.0 / 60);
    EXPECT_NEAR(static_cast<double>(lead) / output->sampleRate(), 0.07, 0.005);
    std::vector<float> sound(2 * lead, 0.25f);
    output->submit(sound);
    // The device may have taken a buffer or two meanwhile, never the whole lead.
    EXPECT_LT(output->framesWanted(1.0 / 60), lead / 2);
}

// A frame that comes late (a loaded machine) makes the output keep more queued from then on,
// so the next late frame finds sound still waiting instead of a drained device.
TEST(SdlAudioOutput, KeepsMoreQueuedAfterALateFrame) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto output = audio::SdlAudioOutput::open(error);
    if (output == nullptr) {
        GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    output->submit(std::vector<float>(2 * output->framesWanted(1.0 / 60), 0.25f));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    double wanted = static_cast<double>(output->framesWanted(1.0 / 60)) / output->sampleRate();
    EXPECT_GT(wanted, 0.25) << "twice the late frame's gap, less what is still queued";
    EXPECT_LE(wanted, 0.5) << "never more than the ceiling";
}
