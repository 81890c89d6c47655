// The content root is found beside the binary: the build tree's share/wildcargo, else an
// installed prefix's ../share/wildcargo.

#include <gtest/gtest.h>

#include <fstream>

#include "app/data_location.hpp"
#include "support/test_runtime.hpp"

namespace fs = std::filesystem;

namespace {

void makeRoot(const fs::path& root) {
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "index.json") << "{}";
}

}  // namespace

TEST(DataLocation, FindsTheRootBesideOrAboveTheBinary) {
    fs::path dir = testing_support::freshDirectory("data-location");
    makeRoot(dir / "build" / "share" / "wildcargo");
    makeRoot(dir / "prefix" / "share" / "wildcargo");
    fs::create_directories(dir / "prefix" / "bin");
    // A share folder without a scene index is not content.
    fs::create_directories(dir / "prefix" / "bin" / "share" / "wildcargo");

    EXPECT_EQ(app::dataRootBeside(dir / "build" / "wildcargo"), dir / "build/share/wildcargo");
    EXPECT_EQ(app::dataRootBeside(dir / "prefix/bin/wildcargo"), dir / "prefix/share/wildcargo");
    // Nothing found: the installed form, so that the error says where content was looked for.
    EXPECT_EQ(app::dataRootBeside(dir / "empty/bin/wildcargo"), dir / "empty/share/wildcargo");
    fs::remove_all(dir);
}

// The build tree's binaries (the tests' included) find the game's content without being told.
TEST(DataLocation, TheBuildTreeFindsTheGameContent) {
    EXPECT_TRUE(fs::exists(app::installedDataRoot() / "vehicles" / "truck.json"));
    EXPECT_TRUE(fs::equivalent(app::installedDataRoot() / "scenes",
                               fs::path(WILDCARGO_SOURCE_DIR) / "content" / "scenes"));
}

// Without content the game names the folder it looked in, before any scene is read.
TEST(DataLocation, MissingContentIsOneMessageNamingTheFolder) {
    fs::path dir = testing_support::freshDirectory("no-content");
    auto run = testing_support::runCommand("WILDCARGO_CONTENT=" + (dir / "none").string() + " " +
                                           WILDCARGO_BINARY + " --headless --until 0 --data-dir " +
                                           (dir / "data").string() + " 2>&1");
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_NE(run.out.find("no game content in " + (dir / "none").string() +
                           " (scenes/index.json is missing)"),
              std::string::npos)
        << run.out;
    fs::remove_all(dir);
}
