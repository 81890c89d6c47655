// The engine hum follows rpm within the controller's five engine-sound settings.

#include <gtest/gtest.h>

#include <vector>

#include "audio/engine_hum.hpp"
#include "audio/mixer.hpp"

namespace {

using audio::EngineHum;

// One operating point of the truck. A negative kmh means rolling backwards, and whatever is not
// set here keeps the controller's defaults.
struct Drive {
    float rpm;
    float throttle;
    float kmh;
};

// Covers standstill with and without throttle, rolling, high revs, an engine at 0 rpm and
// reversing, so silence cannot depend on one branch of the volume rule.
const std::vector<Drive> kDriving = {
    {800, 0, 0},   {800, 1, 0},    {1500, 0.5f, 30}, {3000, 1, 90},
    {3000, 0, 90}, {6000, 1, 120}, {0, 0, 0},        {800, 0, -10},
};

void drive(engine::VehicleController& truck, const Drive& d) {
    truck.engineRpm = d.rpm;
    truck.controls.throttle = d.throttle;
    truck.speedKmh = d.kmh;
}

void mute(engine::VehicleController& truck) {
    truck.setMaxEngineSoundVolume(0);
    truck.setMinEngineSoundVolume(0);
    truck.setIdleEngineSoundVolume(0);
    truck.setMaxEngineSoundPitch(0);
    truck.setMinEngineSoundPitch(0);
}

TEST(EngineHum, AllFiveSettingsAtZeroIsSilentAtAnyRpm) {
    audio::ClipLibrary clips;
    for (const Drive& d : kDriving) {
        SCOPED_TRACE(testing::Message() << d.rpm << " rpm");
        engine::VehicleController truck;
        drive(truck, d);
        mute(truck);
        EXPECT_EQ(EngineHum::level(truck).volume, 0.0f);
        // A new mixer for each case, because gain glides between blocks and a shared one could
        // carry sound over from the case before.
        audio::Mixer mixer(clips, 48000);
        audio::Mixer::Input input;
        input.vehicle = &truck;
        // Interleaved stereo: 4800 frames at 48000 Hz is a tenth of a second.
        std::vector<float> out(2 * 4800);
        mixer.mix(input, out);
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    }
}

TEST(EngineHum, PitchRisesWithRpmFromMinimumToMaximum) {
    engine::VehicleController truck;
    float previous = 0;
    for (float rpm = 0; rpm <= 5000; rpm += 100) {
        truck.engineRpm = rpm;
        float pitch = EngineHum::level(truck).pitch;
        ASSERT_GE(pitch, truck.minEngineSoundPitch) << rpm;
        ASSERT_LE(pitch, truck.maxEngineSoundPitch) << rpm;
        // Equal neighbours are allowed, since the pitch has to stay flat wherever rpm lies beyond
        // the end of its range.
        ASSERT_GE(pitch, previous) << rpm;
        previous = pitch;
    }
    truck.engineRpm = EngineHum::kIdleRpm;
    EXPECT_FLOAT_EQ(EngineHum::level(truck).pitch, truck.minEngineSoundPitch);
    truck.engineRpm = EngineHum::kTopRpm;
    EXPECT_FLOAT_EQ(EngineHum::level(truck).pitch, truck.maxEngineSoundPitch);
}

TEST(EngineHum, VolumeIsIdleStandingStillAndRisesFromMinimumToMaximumWithLoad) {
    engine::VehicleController truck;
    // Must come before the table below, which copies the truck's settings when it is built; set
    // later, the expected maximum would be stale.
    truck.setMaxEngineSoundVolume(0.85f);  // as engine start leaves it
    const struct {
        Drive drive;
        float volume;
    } cases[] = {
        {{800, 0, 0}, truck.idleEngineSoundVolume},
        {{800, 0, 40}, truck.minEngineSoundVolume},   // rolling off the throttle
        {{800, 1, 0}, truck.maxEngineSoundVolume},    // foot down
        {{3000, 0, 90}, truck.maxEngineSoundVolume},  // revving high
        {{9000, 0, 90}, truck.maxEngineSoundVolume},
    };
    // At 800 rpm without throttle, speed alone decides: 0 km/h gives the idle volume, 40 km/h the
    // minimum. Full throttle or 3000 rpm is each enough for the maximum, and 9000 rpm gets no
    // louder.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drive.rpm << " rpm, throttle " << c.drive.throttle
                                        << ", " << c.drive.kmh << " km/h");
        drive(truck, c.drive);
        EXPECT_FLOAT_EQ(EngineHum::level(truck).volume, c.volume);
    }
}

TEST(EngineHum, EverywhereBetweenTheSettings) {
    engine::VehicleController truck;
    // The idle volume is a setting of its own and may lie outside the minimum and maximum, so both
    // bounds take it in.
    float low = std::min({truck.minEngineSoundVolume, truck.idleEngineSoundVolume});
    float high = std::max({truck.maxEngineSoundVolume, truck.idleEngineSoundVolume});
    for (float rpm = 0; rpm <= 4000; rpm += 250) {
        for (float throttle : {0.0f, 0.3f, 1.0f}) {
            // 2 km/h is barely moving, so a volume between the standing and the rolling case is
            // checked too.
            for (float kmh : {0.0f, 2.0f, 50.0f}) {
                truck.engineRpm = rpm;
                truck.controls.throttle = throttle;
                truck.speedKmh = kmh;
                float v = EngineHum::level(truck).volume;
                ASSERT_GE(v, low) << rpm << " " << throttle << " " << kmh;
                ASSERT_LE(v, high) << rpm << " " << throttle << " " << kmh;
            }
        }
    }
}

}  // namespace
