// The level files' scripted steps: a step that is not one fails the load with the file, the
// JSON pointer of the step and what was expected; good steps load, and a list's length is what
// its waits add up to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_classes.hpp"
#include "gameplay/level_script.hpp"
#include "runtime/scene_loader.hpp"
#include "support/scratch_content.hpp"

namespace {

// Loads one scene whose only object carries a LevelScript with `field` set to a good step
// followed by `steps`; returns the load's problems, or none and the loaded script's intro length.
std::vector<std::string> scriptProblems(const std::string& field, const std::string& steps,
                                        double* introLength = nullptr) {
    testing_support::ScratchContent content("script-steps");
    content.write("materials.json", R"({"materials": {}})");
    content.addScene("Test", R"({"objects": [{"name": "Level", "parts": [{"kind": "LevelScript",
        "intro": "level01", ")" + field +
                                 R"(": ["on StartBtn", )" + steps + "]}]}]}");
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    runtime::SceneLoader loader(registry, content.dir());
    try {
        auto scene = loader.load("Test", {});
        if (introLength != nullptr) {
            *introLength = scene->find("Level")->get<LevelScript>()->introLength();
        }
    } catch (const runtime::SceneError& e) {
        return e.problems();
    }
    return {};
}

}  // namespace

TEST(ScriptSteps, AStepThatIsNoneNamesItsPlaceAndWhatWasExpected) {
    struct Case {
        const char* field;
        const char* step;
        const char* expected;
    };
    const Case cases[] = {
        {"introSteps", R"("jump StartBtn")", "expected a step \"OP TARGET\""},
        {"introSteps", R"("on")", "expected a step \"OP TARGET\""},
        {"introSteps", R"("reward now")", "expected a step \"OP TARGET\""},
        {"introSteps", R"(7)", "expected a string"},
        {"introSteps", R"("on Nobody")", "an object field of GamePlayVorn, not \"Nobody\""},
        {"introSteps", R"("on objects[16]")", "objects[i] with i from 0 to 15"},
        {"introSteps", R"("on objects[x]")", "objects[i] with i from 0 to 15"},
        {"introSteps", R"("off objects")", "objects[i] with i from 0 to 15"},
        {"introSteps", R"("on StartBtn[0]")", "StartBtn, a single object, without an index"},
        {"introSteps", R"("wait -1")", "wait SECONDS, a number of seconds of 0 or more"},
        {"introSteps", R"("wait soon")", "wait SECONDS"},
        {"introSteps", R"("wait nan")", "wait SECONDS"},
        {"introSteps", R"("play StartBtn")", "an audio field of GamePlayVorn, not \"StartBtn\""},
        {"introSteps", R"("volume radio 2")", "volume AUDIO LEVEL, a level from 0 to 1"},
        {"introSteps", R"("volume radio")", "volume AUDIO LEVEL"},
        {"completionSteps", R"("walk")", "expected a step \"OP TARGET\""},
        {"skipSteps", R"("wait 1")", "a step that does not wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<std::string> problems = scriptProblems(c.field, c.step);
        ASSERT_FALSE(problems.empty());
        const std::string place = std::string("Test.json#/objects/0/parts/0/") + c.field + "/1: ";
        EXPECT_NE(problems[0].find(place), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

TEST(ScriptSteps, GoodStepsLoadAndTheWaitsMakeTheLength) {
    double length = -1;
    EXPECT_TRUE(scriptProblems("introSteps",
                               R"("wait 2.5", "walk Man[7]", "place PlayerStartPostion[9]",
                                  "volume MainMenuSound 0.3", "wait 0", "kinematic plyrVorn",
                                  "animate objects[3]", "stop Goat_Sound", "wait 14", "reward")",
                               &length)
                    .empty());
    EXPECT_EQ(length, 16.5);
}
