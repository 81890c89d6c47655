// The ambient behaviours on the real gameplay scene, met the way a player meets them: the
// welcome sign as the truck drives past it, the Tune button beside the music and the radio.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/parts/audio_source.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

using testing_support::TestRuntime;

namespace {

// The fifth level: a short intro, and its welcome sign 60 m down the road from the start.
constexpr int kLevel = 4;
constexpr double kStartButtonAt = 17;

struct LevelRun {
    TestRuntime test;

    explicit LevelRun(const std::string& script) {
        LevelSelection::Level_No = kLevel;
        test.runScript("at " + std::to_string(kStartButtonAt + 1) + " click Canvas/StartBtn\n" +
                       script);
        test.start("GamePlayed");
    }

    engine::Object& find(const std::string& path) {
        engine::Object* obj = test.rt().find(path);
        EXPECT_NE(obj, nullptr) << path;
        return *obj;
    }
    double now() { return test.rt().engine().clock.seconds(); }

    // The sources a player hears music from: playing a music clip at a volume above 0.
    std::set<std::string> audibleMusic() {
        static const std::set<std::string> music = {"game_music", "menu_music", "radio"};
        std::set<std::string> out;
        for (engine::AudioSource* source : test.rt().tree().all<engine::AudioSource>()) {
            if (source->isPlaying() && source->volume > 0 && music.count(source->clip.name)) {
                out.insert(source->object().path());
            }
        }
        return out;
    }
    std::vector<nlohmann::json> audioAt(double t) const {
        return testing_support::where(test.trace("audio"), "t", t);
    }
};

float degreesBetween(const engine::Vec3& a, const engine::Vec3& b) {
    float c = std::clamp(a.normalized().dot(b.normalized()), -1.0f, 1.0f);
    return std::acos(c) * 180 / engine::kPi;
}

float headingDegrees(const engine::Vec3& v) {
    return std::atan2(v.x, v.z) * 180 / engine::kPi;
}

}  // namespace

// Bound to the chase camera, the sign keeps its face on the player's view all the way past,
// turning through more than a right angle; the intro camera it once faced is long gone.
TEST(WelcomeSignInScene, TurnsWithTheChaseCameraAsTheTruckDrivesPast) {
    LevelRun run("+0 autopilot on\n");
    engine::Object& board = run.find("Levels/Level05/WelcomeSign/Board");
    engine::Object& chase = run.find("Truck/DriveCamera");
    run.test.runUntil(kStartButtonAt + 1.5);
    ASSERT_TRUE(chase.activeInHierarchy());
    float worst = 0, first = 0, last = 0;
    bool seen = false;
    float nearest = 1e9f;
    while (run.now() < kStartButtonAt + 40) {
        run.test.rt().step();
        engine::Vec3 toCamera = chase.position() - board.position();
        if (toCamera.length() > 80) {
            continue;
        }
        nearest = std::min(nearest, toCamera.length());
        worst = std::max(worst, degreesBetween(board.forward(), toCamera));
        last = headingDegrees(board.forward());
        if (!seen) {
            first = last;
            seen = true;
        }
    }
    ASSERT_TRUE(seen) << "the truck never came within 80 m of the sign";
    EXPECT_LT(nearest, 15) << "the truck drives past the sign";
    EXPECT_LT(worst, 5) << "the sign faces the chase camera";
    EXPECT_GT(std::fabs(engine::wrapAngle((last - first) * engine::kPi / 180)) * 180 / engine::kPi,
              90);
}

// Tune picks a track for the game music: the radio falls quiet, the Music button silences the
// pick, and while the music is off the button is gone, so nothing plays at a press.
TEST(TuneButtonInScene, PlaysOnTheGameMusicAndNeverBesideAnotherTrack) {
    const std::set<std::string> gameMusic = {"Sounds/Game_Play_Sound"};
    const std::set<std::string> radio = {"Truck/Radio"};
    LevelRun run(
        "+1 click Canvas/Tune\n"
        "+1 click Canvas/Radio\n"
        "+1 click Canvas/Tune\n"
        "+1 click Canvas/musiconbtn\n"
        "+1 click Canvas/Tune\n"
        "+1 click Canvas/musicoffbtn\n");
    const double t0 = kStartButtonAt + 1;
    struct Step {
        std::set<std::string> audible;
        bool tuneShown;
    };
    const Step after[] = {{gameMusic, true}, {radio, true}, {gameMusic, true},
                          {{}, false},       {{}, false},   {gameMusic, true}};
    for (int i = 0; i < 6; ++i) {
        run.test.runUntil(t0 + i + 1.5);
        EXPECT_EQ(run.audibleMusic(), after[i].audible) << "after press " << i + 1;
        EXPECT_EQ(run.find("Canvas/Tune").activeSelf(), after[i].tuneShown) << "press " << i + 1;
    }
    for (double t : {t0 + 1, t0 + 3}) {
        bool newTrack = false;
        for (const auto& line : run.audioAt(t)) {
            EXPECT_TRUE(line["obj"] == "Sounds/Game_Play_Sound" ||
                        (line["obj"] == "Truck/Radio" && line["op"] == "pause"))
                << line.dump();
            newTrack = newTrack || line["op"] == "clip";
        }
        EXPECT_TRUE(newTrack) << "Tune at " << t << " sets a track";
    }
    EXPECT_TRUE(run.audioAt(t0 + 5).empty()) << "Tune while the music is off";
}
