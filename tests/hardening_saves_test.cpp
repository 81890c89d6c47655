// The save file against hostile neighbours: every bad prefs.json is moved aside with the .bak
// used, no save ever follows a planted link, a backup that cannot be kept never blocks the save,
// and a save that cannot be written is shown to the player and ends a run with its own status.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "render/ui/save_notice.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

const char* const kGood = R"({"version": 1, "ints": {"coins": 2000}, "strings": {}})";

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void makeFifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

struct Errors {
    std::vector<std::string> lines;
    engine::PreferenceStore::ErrorHook hook() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

}  // namespace

TEST(HardeningSaves, AnUnreadablePrefsFileIsMovedAsideAndTheBackupUsed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;  // writes prefs.json
        const char* problem;
    };
    std::vector<Case> cases = {
        {"version nested 100000 deep",
         [](const fs::path& p) {
             write(p,
                   R"({"version": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         "at most 16 levels"},
        {"a FIFO", [](const fs::path& p) { makeFifo(p); }, "not a regular file"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "a directory"},
        {"a link out of the data directory",
         [](const fs::path& p) {
             write(p.parent_path() / "victim.json", kGood);
             fs::create_symlink(p.parent_path() / "victim.json", p);
         },
         "a symbolic link, not followed"},
        {"a 3 MB version string",
         [](const fs::path& p) {
             write(p, R"({"version": ")" + std::string(3 << 20, 'v') + R"("})");
         },
         "unsupported version \"vvvv"},
        {"a 50 MB version string",
         [](const fs::path& p) {
             write(p, R"({"version": ")" + std::string(50 << 20, 'v') + R"("})");
         },
         "larger than 4194304 bytes"},
        {"a number too large for a double",
         [](const fs::path& p) { write(p, R"({"version": 1, "ints": {"coins": 1e400}})"); },
         "number overflow"},
    };
    for (const Case& c : cases) {
        fs::path dir = testing_support::freshDirectory("saves");
        fs::path file = dir / "prefs.json";
        c.plant(file);
        write(dir / "prefs.json.bak", kGood);
        Errors errors;
        {
            engine::PreferenceStore store(file, errors.hook());
            EXPECT_EQ(store.getInt("coins"), 2000) << c.name;
            store.setInt("coins", 2001);
            EXPECT_TRUE(store.flush()) << c.name;
        }
        ASSERT_EQ(errors.lines.size(), 1u) << c.name;
        const std::string& line = errors.lines[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find("moved to prefs.json.corrupt, using prefs.json.bak"), std::string::npos)
            << line;
        EXPECT_LT(line.size(), 400u) << c.name;
        EXPECT_TRUE(fs::is_regular_file(file)) << c.name;
        EXPECT_NE(read(file).find("2001"), std::string::npos) << c.name;
        if (fs::exists(dir / "victim.json")) {
            EXPECT_EQ(read(dir / "victim.json"), kGood) << c.name;
        }
        fs::remove_all(dir);
    }
}

TEST(HardeningSaves, ABackupThatIsAFifoIsNeverWaitedOn) {
    fs::path dir = testing_support::freshDirectory("saves");
    makeFifo(dir / "prefs.json");
    makeFifo(dir / "prefs.json.bak");
    Errors errors;
    {
        engine::PreferenceStore store(dir / "prefs.json", errors.hook());
        store.setInt("coins", 7);
        EXPECT_TRUE(store.flush());
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("prefs.json.bak cannot be read (not a regular file)"),
              std::string::npos)
        << errors.lines[0];
    EXPECT_NE(read(dir / "prefs.json").find("\"coins\":7"), std::string::npos);
    fs::remove_all(dir);
}

TEST(HardeningSaves, SavesNeverFollowOrTripOverWhatSitsBesideThePrefsFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> plant;
        size_t errorLines;
    };
    std::vector<Case> cases = {
        {"a stale tmp symlink to another file",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "victim.txt", dir / "prefs.json.tmp");
         },
         0},
        {"a directory named prefs.json.tmp",
         [](const fs::path& dir) { fs::create_directory(dir / "prefs.json.tmp"); }, 0},
        {"a directory named prefs.json.bak",
         [](const fs::path& dir) { fs::create_directories(dir / "prefs.json.bak" / "x"); }, 1},
    };
    for (const Case& c : cases) {
        fs::path dir = testing_support::freshDirectory("saves");
        fs::path file = dir / "prefs.json";
        write(file, kGood);
        write(dir / "victim.txt", "precious");
        c.plant(dir);
        Errors errors;
        for (int coins : {1, 2}) {
            engine::PreferenceStore store(file, errors.hook());
            store.setInt("coins", coins);
            EXPECT_TRUE(store.flush()) << c.name;
            EXPECT_FALSE(store.saveFailing()) << c.name;
        }
        EXPECT_EQ(errors.lines.size(), 2 * c.errorLines) << c.name;
        EXPECT_EQ(read(dir / "victim.txt"), "precious") << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.name;
        EXPECT_NE(read(file).find("\"coins\":2"), std::string::npos) << c.name;
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find("prefs.json.tmp-"), std::string::npos)
                << c.name << ": left " << entry.path();
        }
        fs::remove_all(dir);
    }
}

TEST(HardeningSaves, ASaveThatCannotBeWrittenIsShownAndEndsTheRunWithStatus4) {
    fs::path dir = testing_support::freshDirectory("saves");
    write(dir / "not-a-folder", "");
    Errors errors;
    {
        engine::PreferenceStore store(dir / "not-a-folder" / "prefs.json", errors.hook());
        store.setInt("coins", 5);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.saveFailing());
        render::SaveNotice notice;
        EXPECT_FALSE(notice.visible());
        notice.update(store.saveFailing());
        EXPECT_TRUE(notice.visible());
        EXPECT_NE(notice.text().find("cannot be saved"), std::string::npos);
        notice.update(false);
        EXPECT_FALSE(notice.visible());
    }

    // The menu records its first visit, so a run of it has progress to save.
    testing_support::CommandResult run = testing_support::runCommand(
        std::string(WILDCARGO_BINARY) +
        " --headless --no-ads --scene MainMenued --until 1 --data-dir " +
        (dir / "not-a-folder" / "data").string() + " 2>&1");
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("progress could not be saved"), std::string::npos) << run.out;
    fs::remove_all(dir);
}

TEST(HardeningSaves, ALogThatIsAFifoIsNeverWaitedOn) {
    fs::path dir = testing_support::freshDirectory("saves");
    makeFifo(dir / "log.txt");
    engine::Log log;
    log.openFile((dir / "log.txt").string());
    log.error("still running");
    EXPECT_EQ(log.errorCount(), 1);
    fs::remove_all(dir);
}
