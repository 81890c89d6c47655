// The mixer rendered offline: what is heard follows play, pause, stop, volume, pitch and the
// listener volume; one-shots run out and stop, loops wrap; many sources stay under full scale.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/clip_library.hpp"
#include "audio/limiter.hpp"
#include "audio/mixer.hpp"
#include "engine/engine.hpp"

namespace {

constexpr int kRate = 48000;

// Largest magnitude from index `from` on. The index counts floats, not frames, so a time offset in
// stereo sound must be doubled. Returns 0 when nothing lies in the range.
float peak(const std::vector<float>& samples, size_t from = 0) {
    float top = 0;
    for (size_t i = from; i < samples.size(); ++i) {
        top = std::max(top, std::abs(samples[i]));
    }
    return top;
}

// Renders sound without a device. Tests add sources, change them through the returned references
// and call run(); the mixer and input persist between runs, so playheads and gains carry on from
// one run to the next.
class MixerTest : public ::testing::Test {
  protected:
    MixerTest() { m_engine.log.setEcho(false); }

    engine::AudioSource& source(const std::string& clip, bool loop = false, float volume = 1) {
        // Each source has its own allocation, so the reference returned and the pointer in
        // input.sources stay valid when the vector grows.
        auto& s = *m_sources.emplace_back(std::make_unique<engine::AudioSource>());
        s.clip.name = clip;
        s.loop = loop;
        s.volume = volume;
        input.sources.push_back(&s);
        return s;
    }
    // Mixes `seconds` in frame-sized blocks, as a window run would, and returns it all.
    std::vector<float> run(double seconds, size_t block = kRate / 60) {
        std::vector<float> all;
        std::vector<float> buffer(2 * block);
        // Counts down in frames, two floats each, and the last block may be shorter: 2 s in blocks
        // of 1024 is 93 full blocks and one of 768.
        for (auto left = static_cast<size_t>(seconds * kRate); left > 0;) {
            size_t frames = std::min(left, block);
            buffer.resize(2 * frames);
            mixer.mix(input, buffer);
            all.insert(all.end(), buffer.begin(), buffer.end());
            left -= frames;
        }
        return all;
    }

    engine::Engine m_engine;
    // Declared before the mixer, which is constructed from it.
    audio::ClipLibrary clips;
    audio::Mixer mixer{clips, kRate};
    audio::Mixer::Input input;
    std::vector<std::unique_ptr<engine::AudioSource>> m_sources;
};

TEST_F(MixerTest, OnlyAPlayingSourceIsHeardAndOnlyItAdvances) {
    struct Case {
        const char* name;
        void (*prepare)(engine::AudioSource&);
        bool heard;
    };
    const Case cases[] = {
        {"never played", [](engine::AudioSource&) {}, false},
        {"playing", [](engine::AudioSource& s) { s.play(); }, true},
        {"paused",
         [](engine::AudioSource& s) {
             s.play();
             s.pause();
         },
         false},
        {"stopped",
         [](engine::AudioSource& s) {
             s.play();
             s.stop();
         },
         false},
        {"volume 0",
         [](engine::AudioSource& s) {
             s.play();
             s.setVolume(0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's source from the mix, or its sound would count for this one.
        // The object itself stays alive in m_sources.
        input.sources.clear();
        engine::AudioSource& s = source("game_music", true);
        c.prepare(s);
        std::vector<float> out = run(0.25);
        EXPECT_EQ(peak(out) > 0.01f, c.heard);
        // A source at volume 0 is still playing, so its playhead moves although nothing is heard;
        // the paused and stopped ones stay at 0.
        EXPECT_EQ(s.playhead > 0, s.isPlaying());
    }
}

TEST_F(MixerTest, PauseHoldsThePlayheadAndPlayResumesFromIt) {
    engine::AudioSource& s = source("game_music", true);
    s.play();
    run(0.5);
    s.pause();
    run(0.5);
    // The playhead counts seconds of clip: half a second played, and the paused half second adds
    // nothing. The tolerance is 48 frames.
    EXPECT_NEAR(s.playhead, 0.5, 1e-3);
    s.play();
    run(0.25);
    EXPECT_NEAR(s.playhead, 0.75, 1e-3);
}

TEST_F(MixerTest, ListenerVolumeZeroMutesSourcesAndEngine) {
    source("game_music", true).play();
    source("goat", true).play();
    engine::VehicleController truck;
    truck.engineRpm = 2000;
    input.vehicle = &truck;
    // Shows that there is sound to mute, so the silence below proves something.
    ASSERT_GT(peak(run(0.2)), 0.1f);
    input.listenerVolume = 0;
    // The first block glides down; everything after it is silence.
    std::vector<float> out = run(0.5);
    // Skips 2 * 48000 / 60 = 1600 floats, which is exactly the first 800-frame block of run().
    EXPECT_EQ(peak(out, 2 * kRate / 60), 0.0f);
}

TEST_F(MixerTest, VolumeAndListenerVolumeScaleTheSignalLinearly) {
    auto render = [&](float volume, float listener) {
        // Every render starts from a new mixer and a new source, so all of them cover the same
        // stretch of clip and can be compared sample by sample.
        audio::Mixer fresh(clips, kRate);
        engine::AudioSource s;
        s.clip.name = "menu_music";
        s.volume = volume;
        s.play();
        audio::Mixer::Input in;
        in.sources = {&s};
        in.listenerVolume = listener;
        // 48000 floats, or half a second of stereo, mixed as a single block.
        std::vector<float> out(2 * kRate / 2);
        fresh.mix(in, out);
        return out;
    };
    const std::vector<float> full = render(1, 1);
    const struct {
        float volume, listener;
    } cases[] = {{0.5f, 1}, {1, 0.25f}, {0.5f, 0.5f}, {0.1f, 1}, {2, 1}, {-1, 1}};
    // For example, volume 0.5 with listener 0.5 must give a quarter of the full signal, volume 2
    // the same as 1, and volume -1 silence.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " listener " << c.listener);
        // Volumes outside 0..1 are held to it.
        float gain = std::clamp(c.volume, 0.0f, 1.0f) * c.listener;
        std::vector<float> out = render(c.volume, c.listener);
        // The stride is odd, so the samples checked alternate between left and right.
        for (size_t i = 0; i < out.size(); i += 997) {
            ASSERT_NEAR(out[i], gain * full[i], 1e-5f) << "sample " << i;
        }
    }
}

TEST_F(MixerTest, OneShotsRunOutAndStopLoopsWrap) {
    // The seat-belt chime is one second long.
    const struct {
        bool loop;
        float pitch;
        double seconds;
        bool playing;
        double playhead;
    } cases[] = {
        {false, 1, 0.5, true, 0.5}, {false, 1, 1.2, false, 0}, {true, 1, 2.5, true, 0.5},
        {true, 2, 0.8, true, 0.6},  {false, 2, 0.6, false, 0}, {false, 0.5, 1.5, true, 0.75},
    };
    // The playhead advances by time times pitch. A loop at pitch 2 for 0.8 s covers 1.6 s of the
    // one-second clip and wraps to 0.6; a one-shot at pitch 2 for 0.6 s passes the end, stops and
    // goes back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "loop " << c.loop << " pitch " << c.pitch << " for " << c.seconds << " s");
        input.sources.clear();
        engine::AudioSource& s = source("seatbelt", c.loop);
        s.pitch = c.pitch;
        s.play();
        run(c.seconds);
        EXPECT_EQ(s.isPlaying(), c.playing);
        EXPECT_NEAR(s.playhead, c.playhead, 1e-3);
    }
}

TEST_F(MixerTest, AOneShotIsSilentOnceItHasEnded) {
    source("crow").play();
    std::vector<float> out = run(3.0);
    // The crow clip is 2.6 s; nothing sounds after it.
    EXPECT_GT(peak(out), 0.1f);
    // Starts 10 ms past the clip's end; the factor 2 turns frames into floats.
    EXPECT_EQ(peak(out, static_cast<size_t>(2 * 2.61 * kRate)), 0.0f);
}

TEST_F(MixerTest, ManySourcesAndBadValuesStayFiniteAndUnderFullScale) {
    // Eight looping copies of every clip add up far beyond full scale, so the limiter has to hold
    // the sum down.
    for (int i = 0; i < 8; ++i) {
        for (const std::string& name : audio::ClipLibrary::names()) {
            source(name, true).play();
        }
    }
    engine::AudioSource& nan = source("cow", true);
    // A NaN would spread through the whole sum if it reached it, and an infinite pitch would do
    // the same to a playhead.
    nan.volume = std::nanf("");
    nan.play();
    engine::AudioSource& wild = source("goat", true);
    wild.pitch = INFINITY;
    wild.play();
    engine::VehicleController truck;
    // Written straight to the field, so the mixer meets the excessive value itself.
    truck.maxEngineSoundVolume = 50;
    truck.engineRpm = 1e9f;
    input.vehicle = &truck;
    input.listenerVolume = 1;
    std::vector<float> out = run(2.0, 1024);
    for (float s : out) {
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_LE(std::abs(s), audio::Limiter::kCeiling);
    }
    // Bad values must not be handled by silencing everything: the healthy sources are still heard.
    EXPECT_GT(peak(out), 0.5f);
}

TEST_F(MixerTest, AnUnknownClipPlaysANeutralToneAndIsReportedOnce) {
    source("no_such_clip").play();
    source("no_such_clip").play();
    std::vector<float> out = run(0.2);
    // Mixes the same two sources again, so a report for each source or each block would push the
    // count above one.
    run(0.2);
    EXPECT_GT(peak(out), 0.05f);
    EXPECT_EQ(m_engine.log.errorCount(), 1);
}

TEST_F(MixerTest, ASourceWithoutAClipIsSilentAndAOneShotOfItStops) {
    // An empty name means a clip of no frames: the one-shot is at its end at once, and the loop
    // has no length to wrap by. Neither counts as an error, unlike an unknown name.
    engine::AudioSource& once = source("");
    engine::AudioSource& looped = source("", true);
    once.play();
    looped.play();
    EXPECT_EQ(peak(run(0.1)), 0.0f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(m_engine.log.errorCount(), 0);
}

}  // namespace
