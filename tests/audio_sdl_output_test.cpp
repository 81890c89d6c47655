// The SDL device output on SDL's dummy driver, so no sound card is needed: it keeps the
// device's queue topped up to its lead and no further.

#include <gtest/gtest.h>

#include <cstdlib>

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
