// The ambient behaviours on hand-built objects: light fading and curves, scrolling water,
// spinning wheels, the gate, the random music and the animal followers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/camera.hpp"
#include "engine/parts/light.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "engine/parts/nav_agent.hpp"
#include "environment/animation_controller.hpp"
#include "environment/cog_follow.hpp"
#include "environment/dog_follow.hpp"
#include "environment/light_animation.hpp"
#include "environment/light_lod.hpp"
#include "environment/look_at_camera.hpp"
#include "environment/random_sounds_script.hpp"
#include "environment/scrollwater.hpp"
#include "environment/wheelrotator.hpp"

namespace {

// One 60 Hz frame in whole microseconds, rounded up from 16666.67, so 60 frames advance the clock
// by 1.00002 s and 120 by 2.00004 s. Checks that count frames up to a curve's end have to leave
// room for that drift.
constexpr engine::Micros kFrame = 16667;

// A standalone engine with a clock the test advances by hand.
struct Bench {
    engine::Engine engine;
    Bench() { engine.log.setEcho(false); }

    // The object is not handed to the engine, and frame() only moves the clock. Each test
    // therefore calls start, update and the trigger handlers itself, in the order it wants to
    // check.
    std::shared_ptr<engine::Object> object(const std::string& name) {
        return std::make_shared<engine::Object>(name);
    }
    void frame(engine::Micros length = kFrame) { engine.clock.advance(length); }
};

}  // namespace

TEST(LightLOD, FadesLinearlyToNothingAtTheMaximumDistance) {
    Bench bench;
    auto lamp = bench.object("lamp");
    auto& light = lamp->add<engine::Light>();
    auto& lod = lamp->add<LightLOD>();
    auto truck = bench.object("truck");
    lod.target = engine::SceneRef(truck, "LightLOD.target");
    lod.start();
    // The lamp stays at the origin, so d is its distance to the truck: 25 of 50 halves the
    // intensity of 10, and 60 shows that the fade stops at 0 and doesn't go negative. The test
    // sets neither the 50 nor the 10, so a changed default in the parts shows up here.
    for (auto [d, intensity] :
         std::vector<std::pair<float, float>>{{0, 10}, {25, 5}, {50, 0}, {60, 0}}) {
        truck->localPosition = {0, 0, d};
        lod.update();
        EXPECT_FLOAT_EQ(light.intensity, intensity) << "at " << d;
    }
}

namespace {
// The two raw pointers refer to parts added to obj, so obj has to be held for as long as they are
// used.
struct AnimatedLight {
    std::shared_ptr<engine::Object> obj;
    engine::Light* light;
    LightAnimation* anim;
};
// A curve rising from 0 to 4 over 2 s.
AnimatedLight animatedLight(Bench& bench, bool loop, bool disable) {
    auto obj = bench.object("lamp");
    auto& light = obj->add<engine::Light>();
    auto& anim = obj->add<LightAnimation>();
    anim.lightIntenseCurve.keys = {{0, 0}, {2, 4}};
    // 7 lies outside the curve's range of 0 to 4, so an intensity of 7 can only have come from the
    // default.
    anim.m_DefaultIntensity = 7;
    anim.m_LoopAnimation = loop;
    anim.disableOnAnimEnd = disable;
    return {obj, &light, &anim};
}
}  // namespace

TEST(LightAnimation, FollowsTheCurveThenRestartsAtTheDefaultWhenLooping) {
    Bench bench;
    // Looping wins over disabling.
    AnimatedLight a = animatedLight(bench, /*loop=*/true, /*disable=*/true);
    a.anim->start();
    std::vector<float> seen;
    // Four seconds is twice the curve's length, so the end of the first pass and the restart both
    // fall inside the run.
    for (int i = 0; i < 4 * 60; ++i) {
        bench.frame();
        a.anim->update();
        seen.push_back(a.light->intensity);
    }
    // The expected value counts 59 frames although 60 updates have run: the curve starts at 0 on
    // the first update and so lags the clock by a frame. A frame is worth about 0.033 here, so the
    // tolerance of 0.01 would catch a shift of one.
    EXPECT_NEAR(seen[59], 2.0f * 59 / 60, 0.01);  // halfway up the curve after 1 s
    // One frame at the default after the last key, then the curve again from 0.
    auto restart = std::find(seen.begin(), seen.end(), 7.0f);
    ASSERT_NE(restart, seen.end());
    // Index i holds the intensity i frames into the curve, so index 120 falls almost exactly on
    // the last key at 2 s. The tolerance of one frame covers which side of the key the rounded
    // frame length lands on.
    EXPECT_NEAR(restart - seen.begin(), 121, 1);
    EXPECT_FLOAT_EQ(*(restart + 1), 0.0f);
    EXPECT_TRUE(a.light->enabled());
}

TEST(LightAnimation, WithoutLoopingTheLightGoesOutAfterTheLastKey) {
    Bench bench;
    AnimatedLight a = animatedLight(bench, /*loop=*/false, /*disable=*/true);
    for (int i = 0; i < 2 * 60; ++i) {
        bench.frame();
        a.anim->update();
    }
    // After 120 updates the curve has run only 119 frames, about 1.98 s, so the last key is still
    // ahead and the light must be on. The three frames that follow carry it past the end.
    EXPECT_TRUE(a.light->enabled());
    for (int i = 0; i < 3; ++i) {
        bench.frame();
        a.anim->update();
    }
    EXPECT_FALSE(a.light->enabled());
    // One frame before the last key the curve gives about 3.97, so 0.05 accepts a last value that
    // falls a frame short of 4.
    EXPECT_NEAR(a.light->intensity, 4.0f, 0.05);  // the curve's last value it reached
}

TEST(LightAnimation, ACurveWithoutKeysLeavesTheLightAlone) {
    Bench bench;
    AnimatedLight a = animatedLight(bench, /*loop=*/true, /*disable=*/true);
    a.anim->lightIntenseCurve.keys.clear();
    // 3 is neither the default of 7 nor the 0 the curve would start from, so any write by the
    // animation would show.
    a.light->intensity = 3;
    a.anim->start();
    for (int i = 0; i < 10; ++i) {
        bench.frame();
        a.anim->update();
    }
    EXPECT_FLOAT_EQ(a.light->intensity, 3.0f);
    EXPECT_TRUE(a.light->enabled());
    EXPECT_FLOAT_EQ(a.anim->animationTime(), 0.0f);
    // Exactly one error after a start and ten updates: the missing keys are reported once, not
    // again on each frame.
    EXPECT_EQ(bench.engine.log.errorCount(), 1);
}

TEST(Scrollwater, MovesHalfAUnitInASecondAndStandsStillWhenTimeDoes) {
    Bench bench;
    auto water = bench.object("water");
    auto& renderer = water->add<engine::MeshRenderer>();
    auto& scroll = water->add<Scrollwater>();
    scroll.start();
    for (int i = 0; i < 4; ++i) {
        bench.frame(250000);
    }
    // One update after four quarter-second steps must give 0.5, so the offset follows the time
    // elapsed over the whole second, not the last step or the number of updates.
    scroll.update();
    EXPECT_FLOAT_EQ(renderer.textureOffsetX, 0);
    EXPECT_FLOAT_EQ(renderer.textureOffsetY, 0.5f);
    bench.engine.clock.setTimeScale(0);
    // With a time scale of 0 this second adds nothing to scaled time, so the next update must
    // write the same offset again.
    bench.frame(1000000);
    scroll.update();
    EXPECT_FLOAT_EQ(renderer.textureOffsetY, 0.5f);
}

TEST(wheelrotator, TurnsOnceASecondAboutItsLocalZAxis) {
    Bench bench;
    auto wheel = bench.object("wheel");
    wheel->localRotation = engine::Quat::euler(0, 90, 0);  // local z is world x
    auto& spin = wheel->add<wheelrotator>();
    // Degrees per second, so one full turn takes 60 frames.
    spin.speed = 360;
    spin.z = true;
    const engine::Vec3 up0 = wheel->rotation().rotate({0, 1, 0});
    for (int i = 0; i < 15; ++i) {
        // The division truncates to 16666 microseconds, so 60 frames turn the wheel 359.986
        // degrees. The missing 0.014 degrees moves the up vector by about 0.00025, inside the
        // tolerance of 1e-3.
        bench.frame(1000000 / 60);
        spin.update();
    }
    // A quarter turn about world x takes local up to world z or -z.
    engine::Vec3 up = wheel->rotation().rotate({0, 1, 0});
    EXPECT_NEAR(std::abs(up.z), 1, 1e-3);
    for (int i = 0; i < 45; ++i) {
        bench.frame(1000000 / 60);
        spin.update();
    }
    up = wheel->rotation().rotate({0, 1, 0});
    EXPECT_NEAR((up - up0).length(), 0, 1e-3);
    EXPECT_NEAR(wheel->rotation().rotate({0, 0, 1}).x, 1, 1e-3);  // the axis itself stays
}

TEST(AnimationController, OpensAndClosesForThePlayerAlone) {
    Bench bench;
    auto gate = bench.object("gate");
    auto& animator = gate->add<engine::Animator>();
    auto& controller = gate->add<AnimationController>();
    controller.Animatorcontrolr = engine::SceneRef(gate, "AnimationController.Animatorcontrolr");
    auto cow = bench.object("cow");
    cow->setTag("Animal");
    controller.onTriggerEnter(*cow);
    // Empty rather than false: for another tag the controller must not write either parameter at
    // all.
    EXPECT_TRUE(animator.parameters.empty());
    auto truck = bench.object("truck");
    truck->setTag("Player");
    controller.onTriggerEnter(*truck);
    EXPECT_TRUE(animator.getBool("gateopen"));
    EXPECT_FALSE(animator.getBool("gateclose"));
    // The cow leaves while the gate is open for the truck, so the exit handler needs its own tag
    // check or the gate would close here.
    controller.onTriggerExit(*cow);
    EXPECT_TRUE(animator.getBool("gateopen"));
    controller.onTriggerExit(*truck);
    EXPECT_FALSE(animator.getBool("gateopen"));
    EXPECT_TRUE(animator.getBool("gateclose"));
}

TEST(RandomSoundsScript, PlaysAClipOfTheListAndNothingForAnEmptyList) {
    Bench bench;
    auto player = bench.object("radio");
    auto& source = player->add<engine::AudioSource>();
    auto& music = player->add<RandomSoundsScript>();
    music.start();
    music.PlayRandomMusic();
    EXPECT_FALSE(source.isPlaying());
    music.musicList = {{"a"}, {"b"}, {"c"}};
    std::set<std::string> picked;
    // If the picks are even, the chance that 40 of them miss one of the three clips is about 3 *
    // (2/3)^40, or 3 in ten million.
    for (int i = 0; i < 40; ++i) {
        music.PlayRandomMusic();
        EXPECT_TRUE(source.isPlaying());
        picked.insert(source.clip.name);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

namespace {
struct Follower {
    std::shared_ptr<engine::Object> animal;
    engine::NavAgent* agent;
    engine::Animator* animation;
};

// A template because all it needs from a behaviour is the fields ai, player and aianimation, which
// DogFollow and CogFollow both have.
template <class F>
Follower follower(Bench& bench, F& behaviour, const std::shared_ptr<engine::Object>& truck) {
    auto animal = bench.object("animal");
    auto& agent = animal->add<engine::NavAgent>();
    agent.stoppingDistance = 1;
    // Starting from 0 proves that the 8 expected in the first step was set by the behaviour.
    agent.speed = 0;
    auto& animation = animal->add<engine::Animator>();
    behaviour.ai.bind(animal, &agent, "ai");
    behaviour.player = engine::SceneRef(truck, "player");
    behaviour.aianimation.bind(animal, &animation, "aianimation");
    return {animal, &agent, &animation};
}
}  // namespace

// The truck faces +z, so its left is -x: a follower at (-1 + r, 0, 0) is r from its goal.
TEST(AnimalFollowers, RunFarAwayAndWalkOnlyWithinTheirOwnThreshold) {
    struct Step {
        float r;
        float cogSpeed;
        float dogSpeed;
        bool cogRun, dogRun;
        bool idle;
    };
    // The rows run in order on the same two animals, so each starts from the state the row before
    // left. At 3.5 both keep the 8 they got at 10, and at 1.4 the dog is still running because its
    // limit is 1 while the cog's is 1.5. Reordering the rows changes what they test.
    const Step steps[] = {
        {10, 8, 8, true, true, false},     // far: both run
        {3.5f, 8, 8, true, true, false},   // between the thresholds: no change
        {1.4f, 2, 8, false, true, false},  // within s + 0.5: CogFollow walks
        {1, 2, 2, false, false, true},     // at s: both walk and idle
    };
    Bench bench;
    auto truck = bench.object("truck");
    DogFollow dog;
    CogFollow cog;
    Follower d = follower(bench, dog, truck);
    Follower c = follower(bench, cog, truck);
    for (const Step& s : steps) {
        // The animals are placed by hand, so r is exact and doesn't depend on the agents moving.
        // With r = 1 they stand at the origin, on the truck itself.
        d.animal->localPosition = {-1 + s.r, 0, 0};
        c.animal->localPosition = {-1 + s.r, 0, 0};
        dog.update();
        cog.update();
        EXPECT_FLOAT_EQ(c.agent->speed, s.cogSpeed) << "r " << s.r;
        EXPECT_FLOAT_EQ(d.agent->speed, s.dogSpeed) << "r " << s.r;
        EXPECT_EQ(c.animation->getBool("run"), s.cogRun) << "r " << s.r;
        EXPECT_EQ(d.animation->getBool("run"), s.dogRun) << "r " << s.r;
        EXPECT_EQ(c.animation->getBool("runwalk"), !s.cogRun) << "r " << s.r;
        EXPECT_EQ(d.animation->getBool("idle"), s.idle) << "r " << s.r;
        EXPECT_EQ(c.animation->getBool("idle"), s.idle) << "r " << s.r;
    }
    EXPECT_EQ(d.agent->destination(), (engine::Vec3{-1, 0, 0}));
}

TEST(LookAtCamera, FacesTheCameraEveryFrameOrOnlyAtStart) {
    Bench bench;
    auto camObj = bench.object("cam");
    auto& cam = camObj->add<engine::Camera>();
    camObj->localPosition = {10, 0, 0};
    for (bool once : {false, true}) {
        auto sign = bench.object("sign");
        auto& look = sign->add<LookAtCamera>();
        look.lookAtCamera.bind(camObj, &cam, "LookAtCamera.lookAtCamera");
        look.lookOnlyOnAwake = once;
        // The first pass leaves the camera at (0, 0, -10), so it is put back before the second
        // sign looks at it.
        camObj->localPosition = {10, 0, 0};
        look.start();
        look.update();
        EXPECT_NEAR(sign->forward().x, 1, 1e-4) << once;
        camObj->localPosition = {0, 0, -10};
        look.update();
        // A sign that looks only once keeps facing +x, so its forward z stays 0; the other turns
        // to -z after the camera.
        EXPECT_NEAR(sign->forward().z, once ? 0 : -1, 1e-4) << once;
        EXPECT_NEAR(sign->rotation().rotate({0, 1, 0}).y, 1, 1e-4) << once;  // upright
    }
}
