// The whole content folder checked by the loader itself: the game's content loads clean, and a
// fault anywhere (a prefab no scene includes yet) is reported as the loader words it.

#include <gtest/gtest.h>

#include <fstream>

#include "app/game_classes.hpp"
#include "runtime/content_check.hpp"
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

}  // namespace
