// The procedural clips: the same samples on every synthesis, in range, audible, and joined at
// the loop point without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/clip_library.hpp"
#include "engine/services/thread_start.hpp"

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

// Made ahead with few threads, as in a browser's small worker pool: never more makers at once
// than the library allows, every clip made ahead once the frames have polled long enough, none
// lost, and no start refused (a refused start would mean the library asked for too many).
TEST(ClipLibrary, PreloadKeepsToItsMakersAndMakesEveryClip) {
    engine::LimitThreadStarts pool(static_cast<int>(ClipLibrary::kMakers));
    ClipLibrary library;
    library.preload();
    for (int frame = 0; frame < 20000; ++frame) {
        library.poll();
        if (std::all_of(ClipLibrary::names().begin(), ClipLibrary::names().end(),
                        [&](const std::string& n) { return library.ifReady(n) != nullptr; })) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(engine::LimitThreadStarts::mostAtOnce(), static_cast<int>(ClipLibrary::kMakers));
    for (const std::string& name : ClipLibrary::names()) {
        SCOPED_TRACE(name);
        ASSERT_NE(library.ifReady(name), nullptr) << "not made ahead";
        EXPECT_EQ(library.ifReady(name)->samples, ClipLibrary::synthesise(name).samples);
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
