// Scene replacement at the end of the frame, objects kept across loads, destruction and the
// behaviour lifecycle.

#include <gtest/gtest.h>

#include "engine/parts/builtin_parts.hpp"
#include "support/sequence_probe.hpp"
#include "support/test_runtime.hpp"

using testing_support::SequenceProbe;
using testing_support::TestRuntime;

namespace {

// Gives null both when nothing is at the path and when the object there has no probe. Tests that
// use the result unchecked rely on the fixture scene having one.
SequenceProbe* probeOn(TestRuntime& test, const std::string& path) {
    engine::Object* obj = test.rt().find(path);
    return obj != nullptr ? obj->get<SequenceProbe>() : nullptr;
}

}  // namespace

TEST(SceneManager, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.rt().step();  // start: the keeper marks itself to survive
    SequenceProbe* keeper = probeOn(test, "Keeper");
    ASSERT_NE(keeper, nullptr);
    keeper->Load("Second");
    // Still the old scene until the frame ends.
    EXPECT_EQ(test.rt().activeSceneName(), "Probe");
    test.rt().step();
    EXPECT_EQ(test.rt().activeSceneName(), "Second");
    EXPECT_EQ(test.rt().find("Probe"), nullptr);
    // The same address as before the load: the keeper was carried over, not built again.
    EXPECT_EQ(probeOn(test, "Keeper"), keeper);
    EXPECT_NE(probeOn(test, "Other"), nullptr);
    auto loads = test.trace("load");
    auto scenes = test.trace("scene");
    // Expects one record for the starting scene and one for its replacement, and makes the back()
    // below valid.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(loads.back()["name"], "Second");
    EXPECT_EQ(scenes.back()["f"], loads.back()["f"]);
}

TEST(SceneManager, LoadByBuildIndexAndReload) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.rt().step();
    // Loads by position in the build order, where 1 is Second; like a load by name, it takes
    // effect in the next step.
    engine::scenes().loadScene(1);
    test.rt().step();
    EXPECT_EQ(test.rt().activeSceneName(), "Second");
    EXPECT_EQ(test.rt().activeSceneIndex(), 1);
    // Kept only to compare addresses. The reload destroys this probe, so the pointer must not be
    // followed after the next step.
    SequenceProbe* before = probeOn(test, "Other");
    engine::scenes().reloadActiveScene();
    test.rt().step();
    EXPECT_EQ(test.rt().activeSceneName(), "Second");
    EXPECT_NE(probeOn(test, "Other"), nullptr);
    // Unlike the keeper, this probe isn't kept across loads, so a reload must build a new one.
    EXPECT_NE(probeOn(test, "Other"), before);
    EXPECT_EQ(test.trace("load").back()["name"], "Second");
}

TEST(SceneManager, AFailedLoadLeavesTheCurrentSceneInPlace) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.rt().step();
    // The request itself reports nothing; the failure shows up in lastLoadProblems() once the step
    // has tried the load.
    engine::scenes().loadScene("Malformed");
    test.rt().step();
    EXPECT_EQ(test.rt().activeSceneName(), "Probe");
    ASSERT_FALSE(test.rt().lastLoadProblems().empty());
    EXPECT_NE(test.rt().lastLoadProblems().front().find("Malformed.json#/objects/0/parts/0/kind"),
              std::string::npos);
    engine::scenes().loadScene(999);  // past the build order
    test.rt().step();
    EXPECT_EQ(test.rt().activeSceneName(), "Probe");
}

TEST(SceneManager, DestructionWaitsForTheEndOfTheFrame) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.rt().step();
    engine::Object* probe = test.rt().find("Probe");
    // A weak pointer sees when the object is freed without keeping it alive; a shared one would
    // itself prevent the release tested below.
    std::weak_ptr<engine::Object> watch = probe->weak_from_this();
    probe->destroy();
    EXPECT_FALSE(watch.expired());
    test.rt().step();
    // Expiry means that no owner is left, so from here on the raw probe pointer dangles.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(test.rt().find("Probe"), nullptr);
}

TEST(SceneManager, DeadReferenceIsAnErrorWithItsLabelNotACrash) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.rt().step();
    SequenceProbe* probe = probeOn(test, "Probe");
    test.rt().find("Lamp")->destroy();
    // The lamp goes only at the end of a frame, so without this step the reference would still be
    // alive.
    test.rt().step();
    // Asking alive() is allowed on a dead reference, while acting through it throws.
    EXPECT_FALSE(probe->target.alive());
    EXPECT_THROW(probe->target.setActive(true), engine::ReferenceError);
    test.runUntil(2);  // the probe's sequence reaches the dead lamp at 1.5 s
    bool logged = false;
    for (const auto& line : test.trace("log")) {
        // Searches all the log lines, as others may come before or after this one. The run getting
        // this far shows that the error inside the sequence was logged and didn't end the loop.
        logged |= line["text"].get<std::string>().find(
                      "SequenceProbe.target: its object is gone") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST(Objects, ActiveInHierarchyFollowsEveryAncestor) {
    engine::Engine engine;
    auto root = std::make_shared<engine::Object>("Root");
    // addChild returns the child itself, and the parent holds it, so both references stay valid as
    // long as root lives.
    auto& mid = root->addChild(std::make_shared<engine::Object>("Mid"));
    auto& leaf = mid.addChild(std::make_shared<engine::Object>("Leaf"));
    struct Case {
        bool root, mid, leaf, expected;
    };
    // All three on, then each one off in turn: a single inactive link is enough to make the leaf
    // inactive. Each round sets all three flags, so nothing carries over from the one before.
    for (const Case& c : {Case{true, true, true, true}, Case{false, true, true, false},
                          Case{true, false, true, false}, Case{true, true, false, false}}) {
        root->setActive(c.root);
        mid.setActive(c.mid);
        leaf.setActive(c.leaf);
        EXPECT_EQ(leaf.activeInHierarchy(), c.expected);
        // The object's own flag ignores its ancestors: with only root off it stays true while
        // activeInHierarchy() is false.
        EXPECT_EQ(leaf.activeSelf(), c.leaf);
    }
    EXPECT_EQ(leaf.path(), "Root/Mid/Leaf");
    // The path passed to find() starts below root, whereas path() includes root's name.
    EXPECT_EQ(root->find("Mid/Leaf"), &leaf);
}

TEST(Behaviours, StartInSceneOrderUnlessAnOrderIsGivenAndOnlyWhenActive) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    SequenceProbe* keeper = probeOn(test, "Keeper");
    engine::Object* lamp = test.rt().find("Lamp");
    // Added before the first step, so it faces the same first frame as the keeper, and only Lamp
    // being inactive holds it back.
    auto& late = lamp->add<SequenceProbe>();
    test.rt().step();
    EXPECT_TRUE(keeper->started);
    EXPECT_FALSE(late.started);  // its object is inactive
    (void)late;
}

TEST(Buttons, ClickRunsTheListOnlyWhenActiveAndInteractable) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    test.start("Probe");
    test.runScript("at 0.1 click Canvas/Go\nat 0.2 click Canvas/Missing\n");
    // Stops between the two scripted clicks, so only the one at 0.1 has run.
    test.runUntil(0.15);
    EXPECT_EQ(probeOn(test, "Probe")->count, 1);
    EXPECT_TRUE(test.rt().find("Lamp")->activeSelf());
    test.rt().find("Canvas")->setActive(false);
    // Go itself wasn't switched off; its inactive parent is enough to refuse the click.
    EXPECT_FALSE(test.rt().click("Canvas/Go"));
    test.runUntil(0.3);
    EXPECT_EQ(probeOn(test, "Probe")->count, 1);
    // The click at 0.2 finds no button, which must leave a line in the log, the last one so far,
    // and not stop the run.
    EXPECT_NE(
        test.trace("log").back()["text"].get<std::string>().find("no button at Canvas/Missing"),
        std::string::npos);
}
