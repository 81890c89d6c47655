// The procedural clips: the same samples on every synthesis, in range, audible, and joined at
// the loop point without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/clip_library.hpp"

namespace {

using audio::Clip;
using audio::ClipLibrary;

TEST(ClipLibrary, EveryClipIsTheSameEachTimeInRangeAndAudible) {
    ClipLibrary library;
    library.preload();  // synthesised on worker threads: must match a synthesis here
    for (const std::string& name : ClipLibrary::names()) {
        SCOPED_TRACE(name);
        const Clip& clip = library.get(name);
        Clip again = ClipLibrary::synthesise(name);
        EXPECT_EQ(clip.samples, again.samples);
        ASSERT_GT(clip.frames(), 0u);
        EXPECT_GE(clip.seconds(), 0.5);
        EXPECT_LE(clip.seconds(), 40.0);
        double energy = 0;
        for (float s : clip.samples) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::abs(s), 1.0f);
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(std::sqrt(energy / clip.samples.size()), 0.05) << "too quiet to hear";
    }
}

// Every clip may be looped by the scene, so its last sample must flow into its first: the jump
// there is no bigger than the steps the waveform takes anyway, and the clip has no offset.
TEST(ClipLibrary, EveryClipLoopsWithoutAClick) {
    for (const std::string& name : ClipLibrary::names()) {
        SCOPED_TRACE(name);
        Clip clip = ClipLibrary::synthesise(name);
        for (int c = 0; c < clip.channels; ++c) {
            std::vector<float> steps;
            double sum = 0;
            for (size_t f = 1; f < clip.frames(); ++f) {
                steps.push_back(std::abs(clip.at(f, c) - clip.at(f - 1, c)));
                sum += clip.at(f, c);
            }
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            float usual = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(clip.at(0, c) - clip.at(clip.frames() - 1, c)), usual);
            EXPECT_LT(std::abs(sum / clip.frames()), 0.01);
        }
    }
}

TEST(ClipLibrary, UnknownNamesGetAShortToneAndTheEmptyNameNothing) {
    ClipLibrary library;
    const Clip& tone = library.get("mystery");
    EXPECT_GT(tone.frames(), 0u);
    EXPECT_LT(tone.seconds(), 1.0);
    EXPECT_EQ(&library.get("mystery"), &tone);  // kept, so reported only once
    EXPECT_EQ(library.get("").frames(), 0u);
}

}  // namespace
