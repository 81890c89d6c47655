// The save file against hostile neighbours: a backup that is a FIFO is never waited on, no save
// ever follows a planted link, a backup that cannot be kept never blocks the save,
// and a save that cannot be written is shown to the player and ends a run with its own status.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/services/preference_store.hpp"
#include "render/ui/save_notice.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// A valid save with 2000 coins, a number the tests do not store themselves, so an old file left in
// place cannot be taken for a new save.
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

// Collects the store's error lines. The hook keeps a pointer to this object, so it must outlive
// the store and must not be moved; the tests declare it first for that reason.
struct Errors {
    std::vector<std::string> lines;
    engine::PreferenceStore::ErrorHook hook() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

}  // namespace

TEST(HardeningSaves, ABackupThatIsAFifoIsNeverWaitedOn) {
    fs::path dir = testing_support::freshDirectory("saves");
    makeFifo(dir / "prefs.json");
    makeFifo(dir / "prefs.json.bak");
    Errors errors;
    {
        // The block ends the store before the lines are counted, so anything it reports while
        // closing is included.
        engine::PreferenceStore store(dir / "prefs.json", errors.hook());
        store.setInt("coins", 7);
        EXPECT_TRUE(store.flush());
    }
    // Exactly one line, about the backup: the FIFO at the main name must not add a second, and the
    // save itself succeeds.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("prefs.json.bak cannot be read (not a regular file)"),
              std::string::npos)
        << errors.lines[0];
    // This read returns because the save has put a regular file where the FIFO was; opening a FIFO
    // would wait for a writer.
    EXPECT_NE(read(dir / "prefs.json").find("\"coins\":7"), std::string::npos);
    fs::remove_all(dir);
}

TEST(HardeningSaves, SavesNeverFollowOrTripOverWhatSitsBesideThePrefsFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> plant;
        // Lines expected from one save. Two stores run per case, so the directory at the backup's
        // name gives 2 * 1 = 2 and the other cases give 0.
        size_t errorLines;
    };
    std::vector<Case> cases = {
        {"a stale tmp symlink to another file",
         [](const fs::path& dir) {
             // Points at the victim under a likely temporary name: a save that wrote through it
             // would overwrite "precious".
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
        // There has to be an earlier save, or there would be nothing to back up and the blocked
        // backup would go untested.
        write(file, kGood);
        write(dir / "victim.txt", "precious");
        c.plant(dir);
        Errors errors;
        // The second store starts from what the first one left, so a save that works once but
        // spoils the folder for the next is caught too.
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
            // The dash matters: the planted prefs.json.tmp does not match and may stay, while a
            // leftover of the store's own does.
            EXPECT_EQ(entry.path().filename().string().find("prefs.json.tmp-"), std::string::npos)
                << c.name << ": left " << entry.path();
        }
        fs::remove_all(dir);
    }
}

TEST(HardeningSaves, ASaveThatCannotBeWrittenIsShownAndEndsTheRunWithStatus4) {
    fs::path dir = testing_support::freshDirectory("saves");
    // An ordinary file where a folder is needed. No path can be created beneath it, even by root,
    // whom permission bits would not stop.
    write(dir / "not-a-folder", "");
    Errors errors;
    {
        engine::PreferenceStore store(dir / "not-a-folder" / "prefs.json", errors.hook());
        store.setInt("coins", 5);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.saveFailing());
        render::SaveNotice notice;
        EXPECT_FALSE(notice.visible());
        // The notice follows the flag it is handed: hidden at first, shown while saving fails, and
        // hidden again by the plain false below, although this store has not recovered.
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
    // The message alone would be easy to miss in a script, so the failed save must also reach the
    // exit status.
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("progress could not be saved"), std::string::npos) << run.out;
    fs::remove_all(dir);
}
