// The mixer in the frame loop: which sources it hears, play on awake, one-shots that end in
// frame time, and the truck's engine heard only through its controller.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_system.hpp"
#include "audio/null_audio_output.hpp"
#include "support/test_runtime.hpp"

namespace {

// Takes as much sound as frame time covers and keeps the last frame's worth.
class CaptureOutput : public audio::AudioOutput {
  public:
    int sampleRate() const override { return 48000; }
    size_t framesWanted(double frameSeconds) override {
        return static_cast<size_t>(std::lround(frameSeconds * sampleRate()));
    }
    void submit(std::span<const float> stereo) override {
        last.assign(stereo.begin(), stereo.end());
    }
    float lastPeak() const {
        float top = 0;
        for (float s : last) {
            top = std::max(top, std::abs(s));
        }
        return top;
    }
    std::vector<float> last;
};

class AudioSystemTest : public ::testing::Test {
  protected:
    AudioSystemTest() {
        auto output = std::make_unique<CaptureOutput>();
        capture = output.get();
        rt().addSystem(std::make_unique<audio::AudioSystem>(std::move(output)));
        auto file = testing_support::fixtureContent() / "audio" / "Sounds.json";
        rt().start(rt().loader().loadFile(file, "Sounds", -1, rt().survivors()));
    }
    runtime::Runtime& rt() { return test.rt(); }
    engine::AudioSource& source(const std::string& path) {
        return *rt().find(path)->get<engine::AudioSource>();
    }
    void runFor(double seconds) { test.runUntil(rt().engine().clock.seconds() + seconds); }

    testing_support::TestRuntime test{testing_support::fixtureContent()};
    CaptureOutput* capture = nullptr;
};

TEST_F(AudioSystemTest, PlayOnAwakeStartsSourcesWhenTheirObjectIsFirstActive) {
    runFor(0.2);
    EXPECT_TRUE(source("Truck/SeatBelt").isPlaying());
    EXPECT_FALSE(source("Chime").isPlaying());
    EXPECT_FALSE(source("Barn").isPlaying());
    rt().find("Barn")->setActive(true);
    runFor(0.5);
    EXPECT_TRUE(source("Barn").isPlaying());
    EXPECT_GT(capture->lastPeak(), 0.05f);
    // An inactive object's source is held where it was, not heard.
    rt().find("Barn")->setActive(false);
    runFor(0.1);
    double held = source("Barn").playhead;
    runFor(0.5);
    EXPECT_EQ(source("Barn").playhead, held);
}

TEST_F(AudioSystemTest, AOneShotStopsWhenItsClipEndsWithoutATraceLine) {
    runFor(0.1);
    source("Chime").play();  // the seat-belt chime: one second
    runFor(0.9);
    EXPECT_TRUE(source("Chime").isPlaying());
    runFor(0.2);
    EXPECT_FALSE(source("Chime").isPlaying());
    EXPECT_EQ(source("Chime").playhead, 0);
    auto lines = test.trace("audio");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["op"], "play");
}

TEST_F(AudioSystemTest, TheTrucksEngineIsHeardOnlyThroughItsController) {
    auto* truck = rt().find("Truck")->get<engine::VehicleController>();
    runFor(0.2);
    EXPECT_GT(capture->lastPeak(), 0.05f);
    // The engine-sound mute: the engine source on the truck must not carry on by itself.
    truck->setMaxEngineSoundVolume(0);
    truck->setMinEngineSoundVolume(0);
    truck->setIdleEngineSoundVolume(0);
    truck->setMaxEngineSoundPitch(0);
    truck->setMinEngineSoundPitch(0);
    runFor(0.2);
    EXPECT_TRUE(source("Truck/EngineSound").isPlaying());
    EXPECT_EQ(capture->lastPeak(), 0.0f);
}

// The null output of headless runs makes no sound but keeps time as a sound card does: the same
// sources start, a one-shot ends when its clip does, and a loop keeps going.
TEST(NullAudioOutput, SourcesPlayAndEndAsTheyWouldBeHeard) {
    testing_support::TestRuntime test{testing_support::fixtureContent()};
    runtime::Runtime& rt = test.rt();
    rt.addSystem(std::make_unique<audio::AudioSystem>(std::make_unique<audio::NullAudioOutput>()));
    auto file = testing_support::fixtureContent() / "audio" / "Sounds.json";
    rt.start(rt.loader().loadFile(file, "Sounds", -1, rt.survivors()));
    auto& chime = *rt.find("Chime")->get<engine::AudioSource>();
    auto& belt = *rt.find("Truck/SeatBelt")->get<engine::AudioSource>();
    test.runUntil(0.1);
    EXPECT_TRUE(belt.isPlaying());  // play on awake
    chime.play();
    test.runUntil(1.0);
    EXPECT_TRUE(chime.isPlaying());
    EXPECT_GT(chime.playhead, 0.8);
    test.runUntil(1.2);
    EXPECT_FALSE(chime.isPlaying());
    EXPECT_EQ(chime.playhead, 0);
    test.runUntil(5);
    EXPECT_TRUE(belt.isPlaying());
}

}  // namespace
