// Timed sequences and delayed calls: deadline timing, ownership and stopping.

#include <gtest/gtest.h>

#include <cmath>

#include "support/sequence_probe.hpp"
#include "support/test_runtime.hpp"

using testing_support::SequenceProbe;
using testing_support::TestRuntime;

namespace {

// A behaviour built in code, for cases that need no scene file.
struct Fixture {
    TestRuntime test{testing_support::fixtureContent(), testing_support::registerProbe};
    SequenceProbe* probe = nullptr;

    explicit Fixture(std::vector<float> waits = {}) {
        test.start("Probe");
        probe = dynamic_cast<SequenceProbe*>(test.rt().findBehaviour("SequenceProbe"));
        // Replaces the waits before frame 0, because start() looks at them there; with the empty
        // default it starts no sequence and the test calls Run() itself.
        probe->waits = std::move(waits);
        // Frame 0 starts the behaviours: a probe given waits runs them from t = 0.
        test.rt().step();
    }
};

}  // namespace

TEST(TimedSequences, StepsRunAtTheirDeadlinesAfterStart) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.runUntil(5);
    auto* probe = dynamic_cast<SequenceProbe*>(test.rt().findBehaviour("SequenceProbe"));
    ASSERT_NE(probe, nullptr);
    // These times are running totals, and they fall on frames 90, 210 and 225 at 60 fps, so they
    // can be compared exactly.
    EXPECT_EQ(probe->stepTimes, (std::vector<double>{1.5, 3.5, 3.75}));
    auto lamp = test.trace("active");
    ASSERT_EQ(lamp.size(), 3u);
    EXPECT_EQ(lamp[0]["ref"], "SequenceProbe.target");
    // Each step flips the target, so the first one switching it on means the target began
    // inactive.
    EXPECT_EQ(lamp[0]["on"], true);
    EXPECT_EQ(lamp[2]["t"], 3.75);
}

TEST(TimedSequences, FirstStepRunsBeforeTheStarterContinues) {
    Fixture f;
    f.probe->waits = {0};
    f.probe->Run();  // at t = 1/60 s, between frames
    // The zero wait is due at once but still waits for the frame loop.
    EXPECT_TRUE(f.probe->stepTimes.empty());
    // The sequence counts as running, and its start is traced, as soon as Run() returns, without
    // another frame.
    EXPECT_EQ(f.probe->runningSequences(), 1u);
    auto seq = f.test.trace("seq");
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.back()["op"], "start");
}

TEST(TimedSequences, AStepSuspendedUnderAReferenceLabelLeavesNoLabelBehind) {
    Fixture f;
    f.probe->HoldLabel();
    EXPECT_EQ(engine::currentRefLabel(), "");  // the starter goes on without it
    f.test.rt().step();
    EXPECT_EQ(engine::currentRefLabel(), "");  // and so do the next frame's updates
    f.test.runUntil(2);
    EXPECT_EQ(f.probe->runningSequences(), 0u);
    EXPECT_EQ(engine::currentRefLabel(), "");
}

TEST(TimedSequences, LongChainOfWaitsDoesNotDrift) {
    Fixture f;
    // 113 s made of waits that are not multiples of a frame.
    std::vector<float> waits;
    // Gives 57 waits of 0.7 s and 56 of 1.3 s; with the final 1 s the chain lasts 113.7 s, which
    // ends before the 120 s run does.
    for (int i = 0; i < 113; ++i) {
        waits.push_back(i % 2 == 0 ? 0.7f : 1.3f);
    }
    waits.push_back(1.0f);  // 56 pairs = 112 s, then 1 s more
    f.probe->waits = waits;
    f.probe->Run();
    f.test.runUntil(120);
    ASSERT_EQ(f.probe->stepTimes.size(), waits.size());
    double last = f.probe->stepTimes.back();
    double sum = 0;
    for (float w : waits) {
        // Going through whole microseconds gives the expected sum the engine's own rounding of
        // each float wait.
        sum += engine::toSeconds(engine::toMicros(w));
    }
    // Started at 1/60 s; each step runs in the first frame at or after its deadline.
    double begin = 1.0 / 60;
    EXPECT_GE(last, begin + sum - 1e-6);
    // The whole chain gets one frame of lateness, not one frame per step, so a delay that builds
    // up from wait to wait fails here.
    EXPECT_LT(last, begin + sum + 1.0 / 60);
}

TEST(TimedSequences, SideBySideSequencesInterleaveByDeadline) {
    Fixture f;
    f.probe->waits = {1, 1};
    f.probe->Run();
    // The first sequence already holds its own copy of {1, 1}, so this assignment shapes only the
    // second one.
    f.probe->waits = {0.5, 1};
    f.probe->Run();
    f.test.runUntil(3);
    // Started between frames 0 and 1; frames fall on whole sixtieths.
    auto frame = [](double t) { return std::ceil((t + 1.0 / 60) * 60 - 1e-9) / 60; };
    // The second sequence gives 0.5 and 1.5, the first 1 and 2. With the 1/60 s start these land
    // on frames 31, 61, 91 and 121; for example, (0.5 + 1/60) * 60 = 31. The small subtraction
    // keeps floating-point error from pushing ceil to the next frame.
    std::vector<double> expected{frame(0.5), frame(1.0), frame(1.5), frame(2.0)};
    ASSERT_EQ(f.probe->stepTimes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(f.probe->stepTimes[i], expected[i], 1e-6);
    }
}

TEST(TimedSequences, StopAllEndsEverySequenceOfTheOwner) {
    Fixture f({1, 10});
    f.test.runUntil(2);  // the first sequence has run its first step
    auto* probe = f.probe;
    ASSERT_EQ(probe->stepTimes.size(), 1u);
    // Adds a second sequence while the first is in its 10 s wait, so Stop() has two to end.
    probe->Run();
    probe->Stop();
    // Runs past every deadline the two had left, the latest at about 13 s, so a surviving sequence
    // would add a step.
    f.test.runUntil(20);
    EXPECT_EQ(probe->stepTimes.size(), 1u);
    EXPECT_EQ(probe->runningSequences(), 0u);
    int stopped = 0;
    for (const auto& line : f.test.trace("seq")) {
        stopped += line["op"] == "stopped";
    }
    // One trace line for each of the two stopped sequences.
    EXPECT_EQ(stopped, 2);
}

TEST(TimedSequences, OwnerDestroyedMidWaitEndsItsSequences) {
    Fixture f({1.5, 2, 0.25});
    f.test.runUntil(1);
    // At 1 s the sequence is still in its first wait, due at 1.5 s, so not even one step may run.
    // The test does not use f.probe after this.
    f.probe->object().destroy();
    f.test.runUntil(5);
    EXPECT_EQ(f.test.rt().findBehaviour("SequenceProbe")->kind(), "SequenceProbe");  // the keeper
    // The steps are watched through the trace, since each would toggle the target and leave an
    // "active" line.
    for (const auto& line : f.test.trace("active")) {
        ADD_FAILURE() << "a step ran after its owner was destroyed: " << line.dump();
    }
}

TEST(DelayedCalls, SeveralPendingCallsOfOneNameAllRun) {
    Fixture f;
    // Two calls with the same name and the same delay must both be kept; a repeated invoke neither
    // replaces nor merges with the pending one.
    f.probe->invoke("Count", 1);
    f.probe->invoke("Count", 1);
    f.probe->invoke("Count", 2);
    EXPECT_TRUE(f.probe->isInvoking("Count"));
    f.test.runUntil(3);
    EXPECT_EQ(f.probe->count, 3);
    EXPECT_FALSE(f.probe->isInvoking("Count"));
}

TEST(DelayedCalls, CancelRemovesEveryPendingCallOfThatName) {
    Fixture f;
    f.probe->invoke("Count", 1);
    f.probe->invoke("Count", 2);
    // A pending call of another name sits among the cancelled ones. With no waits set, Run() takes
    // no steps and leaves count alone.
    f.probe->invoke("Run", 0.5);
    f.probe->cancelInvoke("Count");
    f.test.runUntil(3);
    EXPECT_EQ(f.probe->count, 0);
    EXPECT_FALSE(f.probe->isInvoking("Count"));
}

TEST(DelayedCalls, UnknownOperationIsAnErrorNotACrash) {
    Fixture f;
    f.probe->invoke("NoSuchOperation", 1);
    // Runs beyond the 1 s delay, so the last log line can be checked once the call has fallen due.
    f.test.runUntil(2);
    auto logs = f.test.trace("log");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back()["text"].get<std::string>().find("NoSuchOperation"), std::string::npos);
}

// A typed call goes by the operation's registered name: either form cancels or sees the other's.
TEST(DelayedCalls, TypedAndByNameCallsOfAnOperationAreTheSame) {
    Fixture f;
    f.probe->invoke(&SequenceProbe::Count, 1);
    f.probe->invoke("Count", 2);
    EXPECT_TRUE(f.probe->isInvoking(&SequenceProbe::Count));
    f.test.runUntil(3);
    // One typed and one by-name call make two, which shows that both ran and neither displaced the
    // other.
    EXPECT_EQ(f.probe->count, 2);
    EXPECT_FALSE(f.probe->isInvoking("Count"));

    f.probe->invoke(&SequenceProbe::Count, 1);
    f.probe->invoke(&SequenceProbe::Run, 1);
    // Crosses the forms: the typed call is cancelled by name here, and the by-name call further
    // down through the member pointer. Run stays pending, so cancelling goes by operation and not
    // by owner.
    f.probe->cancelInvoke("Count");
    EXPECT_FALSE(f.probe->isInvoking(&SequenceProbe::Count));
    EXPECT_TRUE(f.probe->isInvoking("Run"));
    f.probe->invoke("Count", 1);
    f.probe->cancelInvoke(&SequenceProbe::Count);
    f.test.runUntil(5);
    // The cancelled calls were due at about 4 s, so a count still at 2 after 5 s proves that
    // neither ran.
    EXPECT_EQ(f.probe->count, 2);
}

TEST(DelayedCalls, TypedCallOfAMemberThatIsNoOperationIsAnError) {
    Fixture f;
    // start() is a member of the probe, but describe() does not register it, so there is no name
    // to file the call under. The error is logged and nothing is pending before any further frame
    // runs.
    f.probe->invoke(&SequenceProbe::start, 1);
    EXPECT_FALSE(f.probe->isInvoking(&SequenceProbe::start));
    auto logs = f.test.trace("log");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.front()["text"].get<std::string>().find(
                  "SequenceProbe: invoke of a member function that is not a registered operation"),
              std::string::npos)
        << logs.front();
}

TEST(GameTime, TimeScaleScalesFramesAndZeroStopsSequences) {
    Fixture f;
    f.probe->waits = {1};
    f.probe->Run();
    engine::Micros begin = engine::time().now();
    engine::time().setTimeScale(0);
    // At scale 0 the frames still run but add no game time, so the 1 s deadline never comes
    // closer.
    for (int i = 0; i < 120; ++i) {
        f.test.rt().step();
    }
    EXPECT_EQ(engine::time().now(), begin);
    EXPECT_TRUE(f.probe->stepTimes.empty());
    engine::time().setTimeScale(2);
    for (int i = 0; i < 30; ++i) {
        f.test.rt().step();
    }
    // At scale 2 each frame adds 2/60 s, so 30 frames make exactly 1,000,000 microseconds.
    EXPECT_EQ(engine::time().now(), begin + 1000000);
    // The clock has reached the deadline between frames; the sequence resumes only when the next
    // frame runs.
    f.test.rt().step();
    ASSERT_EQ(f.probe->stepTimes.size(), 1u);
}
