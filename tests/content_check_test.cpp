// The whole content folder checked by the loader itself: the game's content loads clean, a
// fault anywhere (a prefab no scene includes yet) is reported as the loader words it, and a
// scene is written back with its includes expanded as the loader built it.

#include <gtest/gtest.h>

#include <fstream>

#include "app/game_classes.hpp"
#include "runtime/content_check.hpp"
#include "runtime/scene_loader.hpp"
#include "support/scratch_content.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSurvivors = {"prefabs/ads_manager.json"};

TEST(ContentCheck, TheGamesContentLoadsClean) {
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    fs::path content = fs::path(WILDCARGO_SOURCE_DIR) / "content";
    EXPECT_EQ(runtime::checkContent(registry, content, kSurvivors), std::vector<std::string>{});
}

TEST(ContentCheck, ReportsFaultsInFilesNoSceneIncludes) {
    fs::path dir = testing_support::freshDirectory("content-check");
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << text;
    };
    write("scenes/index.json", R"({"scenes": ["Test"]})");
    write("scenes/Test.json", R"({"objects": [{"name": "A", "include": "prefabs/good.json"}]})");
    write("prefabs/good.json", R"({"name": "Good"})");
    write("prefabs/loop.json",
          R"({"name": "Loop", "children": [{"include": "prefabs/loop.json"}]})");
    write("levels/level01.json", R"({"name": "L", "postion": [0, 0, 0]})");
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    std::vector<std::string> problems = runtime::checkContent(registry, dir, {});
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("levels/level01.json#/postion: expected one of name"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("prefabs/loop.json"), std::string::npos) << problems[1];
    fs::remove_all(dir);
}

// The including entry renames the object, replaces what it gives (tag, position), keeps what
// it leaves out (rotation), and adds its parts and children after the included file's own.
TEST(ContentCheck, AnExpandedSceneIsWrittenBackAsTheLoaderBuiltIt) {
    testing_support::ScratchContent content;
    content.write("prefabs/cart.json", R"({"name": "Cart", "tag": "Old", "position": [9, 9, 9],
        "rotation": [0, 90, 0], "parts": [{"kind": "Camera", "depth": 5}],
        "children": [{"name": "Wheel", "include": "prefabs/wheel.json"}]})");
    content.write("prefabs/wheel.json", R"({"name": "W", "scale": 0.5})");
    content.addScene("Test", R"({"objects": [{"name": "Outer", "include": "prefabs/cart.json",
        "tag": "New", "position": [1, 2, 3], "comment": "not kept",
        "parts": [{"kind": "PlaneCollider"}], "children": [{"name": "Extra"}]}]})");
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);

    nlohmann::json tree = runtime::expandedScene(registry, content.dir(), {}, "Test");

    EXPECT_EQ(tree, nlohmann::json::parse(R"({"scene": "Test", "objects": [{"name": "Outer",
        "tag": "New", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "parts": [{"kind": "Camera", "depth": 5}, {"kind": "PlaneCollider"}],
        "children": [{"name": "Wheel", "scale": 0.5, "parts": [], "children": []},
                     {"name": "Extra", "parts": [], "children": []}]}]})"));
}

TEST(ContentCheck, AnExpandedSceneThatDoesNotLoadThrowsItsProblems) {
    testing_support::ScratchContent content;
    content.addScene("Test", R"({"objects": [{"name": "A", "include": "prefabs/none.json"}]})");
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    try {
        runtime::expandedScene(registry, content.dir(), {}, "Test");
        FAIL() << "expected a SceneError";
    } catch (const runtime::SceneError& e) {
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_NE(e.problems()[0].find("prefabs/none.json"), std::string::npos) << e.problems()[0];
    }
}

}  // namespace
