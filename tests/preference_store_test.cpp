/*
 * Tests a key/value store that keeps its values in a JSON file, using real files in a temporary
 * directory made for the running test. The usual path is to set values, flush, then open a second
 * store on the same path and read back what reached the disk. Lines from the store's error hook
 * are gathered in a list, so a test can demand silence or exactly one report. Later tests put the
 * same contract under strain: a child process killed while saving, a directory watch over the
 * renames, a table of unreadable files, and a save directory that vanishes or turns read-only.
 * Those parts rely on POSIX calls and Linux inotify.
 */
#include "engine/services/preference_store.hpp"

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// Serves as the good backup in the recovery tests, which expect 2000 and "Ann" after falling back,
// so these values and those expectations change together.
const char* const kGoodFile =
    R"({"version": 1, "ints": {"coins": 2000}, "strings": {"UserName": "Ann"}})";

// Binary mode keeps the bytes exactly as given, which matters where a moved file is later compared
// with its original contents. The parent directory must already exist, because ofstream does not
// create it.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends with +=, which adds no separator: prefs.json becomes prefs.json.bak, where operator/
// would give prefs.json/.bak. The path is taken by value, so the caller's copy is unchanged.
fs::path withSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name together keep tests that run in parallel processes out of
        // each other's files.
        m_dir = fs::temp_directory_path() /
                ("wc_prefs_" + std::to_string(::getpid()) + "_" + info->name());
        // A leftover directory from a crashed run with the same process id would otherwise be
        // loaded as existing preferences.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The error_code overload reports failure without throwing, so a cleanup problem cannot
        // turn a passing test into a failing one.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The hook captures the fixture, so a store using it must not outlive the test. Stores opened
    // one after another in a test append to the same list, so a count covers all of them together.
    PreferenceStore::ErrorHook collect() {
        return [this](const std::string& message) { m_errors.push_back(message); };
    }

    fs::path m_dir;
    std::vector<std::string> m_errors;
};

TEST_F(PreferenceStoreTest, AbsentAndMismatchedKeysReadDefaults) {
    PreferenceStore store(m_dir / "prefs.json");
    EXPECT_EQ(store.getInt("coins"), 0);
    EXPECT_EQ(store.getString("UserName"), "");
    EXPECT_FALSE(store.hasKey("coins"));

    store.setString("name", "Ann");
    store.setInt("coins", 5);
    // Reading a key through the other type's getter gives that type's default and leaves the value
    // alone; hasKey answers for a key of either type.
    EXPECT_EQ(store.getInt("name"), 0);
    EXPECT_EQ(store.getString("coins"), "");
    EXPECT_TRUE(store.hasKey("name"));

    // Re-typing a key replaces the old value rather than keeping both.
    store.setInt("name", 7);
    EXPECT_EQ(store.getInt("name"), 7);
    EXPECT_EQ(store.getString("name"), "");
}

TEST_F(PreferenceStoreTest, ValuesSurviveRestartInTheDocumentedFormat) {
    const fs::path file = m_dir / "profile" / "slot1" / "prefs.json";  // directories not made yet
    {
        PreferenceStore store(file, collect());
        store.setInt("coins", 2000);
        // INT_MAX and INT_MIN must survive the round trip, while the recovery table further down
        // expects values one step beyond them to be rejected.
        store.setInt("max", INT_MAX);
        store.setInt("min", INT_MIN);
        store.setString("UserName", "Ann");
        store.setString("unicode", "Åsa \"the\" driver\n");
        // The key changes type before the save, so the file must list it under ints alone. A key
        // present in both sections makes the whole file count as corrupt, as the "key in both"
        // case shows.
        store.setString("flag", "yes");
        store.setInt("flag", 1);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
    }
    // The temporary file must be gone after a successful save.
    EXPECT_FALSE(fs::exists(withSuffix(file, ".tmp")));

    // Parses the file without the store, so a format mistake made alike in writing and reading
    // would still show up.
    const auto doc = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"]["coins"], 2000);
    EXPECT_EQ(doc["strings"]["UserName"], "Ann");

    PreferenceStore reopened(file, collect());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
    EXPECT_FALSE(reopened.dirty());
    EXPECT_EQ(reopened.getInt("coins"), 2000);
    EXPECT_EQ(reopened.getInt("max"), INT_MAX);
    EXPECT_EQ(reopened.getInt("min"), INT_MIN);
    EXPECT_EQ(reopened.getString("UserName"), "Ann");
    EXPECT_EQ(reopened.getString("unicode"), "Åsa \"the\" driver\n");
    EXPECT_EQ(reopened.getInt("flag"), 1);
    EXPECT_EQ(reopened.getString("flag"), "");
}

TEST_F(PreferenceStoreTest, NonUtf8StringStillSaves) {
    PreferenceStore store(m_dir / "prefs.json", collect());
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and nlohmann's dump throws on such text
    // by default. The test asks that the key survives and that "coins" is saved beside it; it does
    // not fix what text the string reads back as.
    store.setString("UserName", "\xff\xfe");
    store.setInt("coins", 3);
    ASSERT_TRUE(store.flush());

    PreferenceStore reopened(m_dir / "prefs.json", collect());
    EXPECT_TRUE(m_errors.empty());
    EXPECT_TRUE(reopened.hasKey("UserName"));
    EXPECT_EQ(reopened.getInt("coins"), 3);
}

TEST_F(PreferenceStoreTest, DirtyUntilFlushedAndCleanFlushTouchesNothing) {
    const fs::path file = m_dir / "prefs.json";
    PreferenceStore store(file);
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file));  // flush runs every frame; with no change it must not write

    store.setInt("coins", 1);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PreferenceStoreTest, BackupHoldsThePreviousGeneration) {
    const fs::path file = m_dir / "prefs.json";
    PreferenceStore store(file);
    store.setInt("coins", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 2);
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 3);
    ASSERT_TRUE(store.flush());

    // After the first save the main file holds 1; after the second, main is 2 and backup 1; after
    // the third, main is 3 and backup 2. The backup has the same format, so it can be opened as a
    // store in its own right.
    EXPECT_EQ(PreferenceStore(file).getInt("coins"), 3);
    EXPECT_EQ(PreferenceStore(withSuffix(file, ".bak")).getInt("coins"), 2);
}

TEST_F(PreferenceStoreTest, WriteHookSeesEveryWrite) {
    PreferenceStore store(m_dir / "prefs.json");
    std::vector<std::pair<std::string, nlohmann::json>> seen;
    // The hook calls back into the store while a set is in progress, so the store has to tolerate
    // being read from inside its own hook.
    store.setWriteHook([&](const std::string& key, const nlohmann::json& value) {
        seen.emplace_back(key, value);
        EXPECT_TRUE(store.hasKey(key));  // memory already holds the value when traced
    });
    store.setInt("coins", 5);
    store.setString("UserName", "Ann");
    // Writing an unchanged value must still reach the hook, hence the third entry in the expected
    // list.
    store.setInt("coins", 5);

    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"coins", 5}, {"UserName", "Ann"}, {"coins", 5}};
    EXPECT_EQ(seen, expected);
}

// The frame loop only hands values over; coalesced or not, the store must end with the last state
// on disk once it is destroyed, and must not call a save done before it is.
TEST_F(PreferenceStoreTest, HandedOverSavesReachDiskByDestruction) {
    const fs::path file = m_dir / "prefs.json";
    {
        PreferenceStore store(file, collect());
        for (int i = 1; i <= 500; ++i) {
            store.setInt("coins", i);
            store.setString("UserName", "driver" + std::to_string(i));
            store.beginFlush();
            // A false dirty() claims that the save is complete, so a second store opened at this
            // moment must read the current i. While it is true nothing is asserted, since this
            // save may still be under way or merged with a later one.
            if (!store.dirty()) {
                EXPECT_EQ(PreferenceStore(file).getInt("coins"), i);
            }
        }
        store.setInt("level", 7);  // changed after the last hand-over: destruction still saves it
    }
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
    // Opened after the inner scope ends, because the first store's destructor is what finishes the
    // outstanding saves.
    PreferenceStore reopened(file, collect());
    EXPECT_EQ(reopened.getInt("coins"), 500);
    EXPECT_EQ(reopened.getString("UserName"), "driver500");
    EXPECT_EQ(reopened.getInt("level"), 7);
    EXPECT_FALSE(fs::exists(withSuffix(file, ".tmp")));
}

TEST_F(PreferenceStoreTest, HandedOverSaveThatFailsIsReportedNotDone) {
    // A nested directory, so that removing it leaves the fixture's own directory in place.
    const fs::path dir = m_dir / "save";
    const fs::path file = dir / "prefs.json";
    {
        PreferenceStore store(file, collect());
        store.setInt("coins", 1);
        ASSERT_TRUE(store.flush());
        // Saving into a directory that has been removed is expected to fail rather than recreate
        // it.
        fs::remove_all(dir);

        store.setInt("coins", 2);
        store.beginFlush();
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.dirty());
        // Further hand-overs during the same outage, and the last attempt on destruction, must add
        // no second error line.
        store.beginFlush();
        store.beginFlush();
    }
    // Counted after the store is destroyed, so a line reported by the destructor would be
    // included.
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("cannot save " + file.string()), std::string::npos) << m_errors[0];
    EXPECT_FALSE(fs::exists(file));
}

// Appended rather than `"k" + std::to_string(i)`, on which GCC 12 at -O3 reports a false
// -Wrestrict.
std::string keyFor(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// Reads one whole int, looping because read() may return fewer bytes than asked for. End of file
// and errors both return false, and value may then be partly overwritten, so callers use it only
// after true.
bool readInt(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = ::read(fd, out + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A child saves in a tight loop and reports each key once flush() returned; the parent SIGKILLs it
// mid-stream. The first round runs a few hundred saves and times one save cycle; the later rounds
// kill at offsets swept across that cycle, so some land inside each step of flush() and each
// restart opens on top of whatever a killed save left behind.
TEST_F(PreferenceStoreTest, KillAtAnyInstantLosesNoReportedWrite) {
    using Clock = std::chrono::steady_clock;
    const fs::path file = m_dir / "prefs.json";
    constexpr int kRounds = 120;
    // Timing starts at the first report, so 300 reports give an average over 299 save cycles;
    // later rounds need just two reports before the kill.
    constexpr int kFirstRoundReports = 300;
    constexpr int kLaterRoundReports = 2;
    Clock::duration cycle{};
    // First key the next child writes. Keys below it have been reported and checked, and they are
    // checked again after each later kill.
    int next = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        // The pipe has to exist before fork() so that both processes inherit its ends.
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child leaves through _exit, so it does not run the fixture's teardown, which would
        // delete the directory the parent is checking, nor carry on with the remaining tests.
        if (child == 0) {
            ::close(fds[0]);
            // Reopening after a kill must be clean too; any error line fails the child.
            PreferenceStore store(file, [](const std::string&) { ::_exit(2); });
            // The bound merely stops a child that nobody kills; the parent normally ends it after
            // a few reports.
            for (int i = next; i < next + 1'000'000; ++i) {
                store.setInt(keyFor(i), i);
                if (!store.flush()) {
                    ::_exit(3);
                }
                // Sent only after flush() returned true, so a key in the pipe is a promise that it
                // is on disk. A write this small is atomic on a pipe, so a kill cannot leave half
                // a number behind.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                    ::_exit(4);
                }
            }
            ::_exit(0);
        }
        ::close(fds[1]);

        const int wanted = round == 0 ? kFirstRoundReports : kLaterRoundReports;
        // Names the previous round's last key until a report arrives. In the first round that is
        // -1, for which the key check below would have nothing to look at.
        int last = next - 1;
        int reported = 0;
        int value = 0;
        // The parent has already closed its copy of the write end, so the child's death shows up
        // as end of file. With that copy open, the draining loop after the kill would block
        // forever.
        if (readInt(fds[0], value)) {
            last = value;
            ++reported;
        }
        const Clock::time_point firstReport = Clock::now();
        for (; reported < wanted && readInt(fds[0], value); ++reported) {
            last = value;
        }
        // The first report is left out because it includes process start and loading. If the other
        // 299 take 59.8 ms, cycle is 0.2 ms.
        if (round == 0 && reported > 1) {
            cycle = (Clock::now() - firstReport) / (reported - 1);
        }
        // Shifts the kill by a fraction of one cycle: with a 0.2 ms cycle, round 30 waits 0.05 ms
        // and round 60 waits 0.1 ms. Round 0 adds nothing. Multiplying before dividing keeps
        // precision in the integer ticks.
        const Clock::time_point killAt = Clock::now() + cycle * round / kRounds;
        // Spins because a sleep could overshoot an offset that is far below a millisecond.
        while (Clock::now() < killAt) {
        }
        ::kill(child, SIGKILL);
        // Reports already in the pipe were flushed before being written, so they count too.
        while (readInt(fds[0], value)) {
            last = value;
        }
        ::close(fds[0]);
        int status = 0;
        // Waiting also guarantees the child is gone before the parent opens a store on the same
        // files.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The raw status tells which step failed: _exit(2), an error line from the store, shows as
        // 512 on Linux, _exit(3), a failed flush, as 768, and _exit(4), a failed report, as 1024.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own, status " << status;
        ASSERT_EQ(reported, wanted);

        PreferenceStore store(file, collect());
        ASSERT_TRUE(m_errors.empty()) << m_errors.front();
        std::optional<int> firstLost;
        // Starts from key 0, so a round that dropped an older key is caught too. Keys above last
        // may also be present, saved but killed before their report, and that is allowed.
        for (int k = 0; k <= last && !firstLost; ++k) {
            if (!store.hasKey(keyFor(k)) || store.getInt(keyFor(k)) != k) {
                firstLost = k;
            }
        }
        ASSERT_FALSE(firstLost) << "k" << *firstLost << " lost of 0.." << last;
        // The next child may write a saved but unreported key again, which does no harm because
        // the value equals the key's number.
        next = last + 1;
    }
}

// Killing at random instants rarely hits the few microseconds between two renames, so watch the
// directory instead: across many saves prefs.json must never vanish or be rewritten in place.
TEST_F(PreferenceStoreTest, SavesReplacePrefsJsonAtomically) {
    const fs::path file = m_dir / "prefs.json";
    PreferenceStore store(file);
    store.setInt("coins", 0);
    // Saving once before the watch starts means the following saves all replace an existing
    // prefs.json.
    ASSERT_TRUE(store.flush());

    // Non-blocking, so the read loop below ends with an error once the queue is empty instead of
    // waiting for more events.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // Renaming a new file over prefs.json raises IN_MOVED_TO for that name, which is not watched,
    // so a correct save leaves no trace. Renaming prefs.json away raises IN_MOVED_FROM, and
    // writing into it raises IN_MODIFY.
    ASSERT_GE(::inotify_add_watch(watcher, m_dir.c_str(), IN_DELETE | IN_MOVED_FROM | IN_MODIFY),
              0);
    for (int i = 1; i <= 20; ++i) {
        store.setInt("coins", i);
        ASSERT_TRUE(store.flush());
    }

    std::vector<std::string> touched;
    // Events are read in place through a cast pointer, so the buffer needs the struct's alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events without a name have len 0, and writes to the temporary file carry a different
            // name; both are passed over.
            if (event->len > 0 && std::string(event->name) == "prefs.json") {
                touched.push_back(event->mask & IN_MODIFY ? "modified" : "removed");
            }
            // Events vary in size because len counts the name with its padding. For prefs.json, 10
            // characters and a terminator are padded to 16, so with the 16-byte header the step is
            // 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watcher);
    EXPECT_TRUE(touched.empty()) << "prefs.json " << touched.front();
    EXPECT_EQ(PreferenceStore(file).getInt("coins"), 20);
}

// Every bad prefs.json, whether bad text or something that is not a file of ours at all, is moved
// aside with the backup used, and the first save after that restores a good prefs.json.
TEST_F(PreferenceStoreTest, ABadPrefsFileIsMovedAsideAndTheBackupUsed) {
    struct Case {
        const char* name;
        std::string contents;  // written as prefs.json unless `plant` puts something else there
        std::function<void(const fs::path& file)> plant;
        // Text naming the cause that the error line must contain, besides the path, the word
        // corrupt and the new file name.
        const char* problem;
        // An older incident's .corrupt file already sits there, so this one goes to .corrupt-2.
        bool earlierIncident;
    };
    // An empty std::function tests false, which makes the loop write contents instead of planting
    // something.
    const auto nothingPlanted = std::function<void(const fs::path&)>();
    // Several cases sit just past a limit: 2147483648 is INT_MAX + 1, -2147483649 is INT_MIN - 1,
    // and 18446744073709551616 is 2^64, too large for any 64-bit integer. The 3 MB string (3145728
    // characters) fits under the 4194304-byte limit and so reaches the version check, while the 50
    // MB one is refused for its size. The FIFO has no writer, so an ordinary blocking open for
    // reading would hang the test.
    const std::vector<Case> cases = {
        {"truncated", R"({"version": 1, "ints": {"coins": 20)", nothingPlanted, "", true},
        {"empty", "", nothingPlanted, "", true},
        {"trailing garbage", R"({"version": 1, "ints": {}, "strings": {}} x)", nothingPlanted, "",
         true},
        {"not an object", "[1, 2, 3]", nothingPlanted, "", true},
        {"no version", R"({"ints": {}, "strings": {}})", nothingPlanted, "", true},
        {"future version", R"({"version": 2, "ints": {}, "strings": {}})", nothingPlanted, "",
         true},
        {"ints not an object", R"({"version": 1, "ints": [1], "strings": {}})", nothingPlanted, "",
         true},
        {"int is a string", R"({"version": 1, "ints": {"coins": "lots"}, "strings": {}})",
         nothingPlanted, "", true},
        {"int is a float", R"({"version": 1, "ints": {"coins": 1.5}, "strings": {}})",
         nothingPlanted, "", true},
        {"int is a bool", R"({"version": 1, "ints": {"coins": true}, "strings": {}})",
         nothingPlanted, "", true},
        {"int above range", R"({"version": 1, "ints": {"coins": 2147483648}, "strings": {}})",
         nothingPlanted, "", true},
        {"int below range", R"({"version": 1, "ints": {"coins": -2147483649}, "strings": {}})",
         nothingPlanted, "", true},
        {"int far above range", R"({"version": 1, "ints": {"c": 18446744073709551616}})",
         nothingPlanted, "", true},
        {"string is a number", R"({"version": 1, "ints": {}, "strings": {"UserName": 5}})",
         nothingPlanted, "", true},
        {"key in both", R"({"version": 1, "ints": {"a": 1}, "strings": {"a": "x"}})",
         nothingPlanted, "", true},
        {"invalid utf-8", "{\"version\": 1, \"strings\": {\"UserName\": \"\xff\"}}", nothingPlanted,
         "", true},
        {"version nested 100000 deep",
         R"({"version": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         nothingPlanted, "at most 16 levels", false},
        {"a 3 MB version string", R"({"version": ")" + std::string(3 << 20, 'v') + R"("})",
         nothingPlanted, "unsupported version \"vvvv", false},
        {"a 50 MB version string", R"({"version": ")" + std::string(50 << 20, 'v') + R"("})",
         nothingPlanted, "larger than 4194304 bytes", false},
        {"a number too large for a double", R"({"version": 1, "ints": {"coins": 1e400}})",
         nothingPlanted, "number overflow", false},
        {"a FIFO", "", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0) << f; },
         "not a regular file", false},
        {"a directory", "", [](const fs::path& f) { fs::create_directory(f); }, "a directory",
         false},
        {"a link out of the data directory", "",
         [](const fs::path& f) {
             // The link's target is itself a good preference file, so being a link is the sole
             // ground for refusing it.
             writeFile(f.parent_path() / "victim.json", kGoodFile);
             fs::create_symlink(f.parent_path() / "victim.json", f);
         },
         "a symbolic link, not followed", false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        m_errors.clear();
        // A numbered directory per case keeps one case's moved files from changing the name the
        // next case expects.
        const fs::path dir = m_dir / std::to_string(i);
        const fs::path file = dir / "prefs.json";
        const fs::path olderCorrupt = withSuffix(file, ".corrupt");
        const fs::path movedTo = withSuffix(file, c.earlierIncident ? ".corrupt-2" : ".corrupt");
        fs::create_directories(dir);
        if (c.plant) {
            c.plant(file);
        } else {
            writeFile(file, c.contents);
        }
        writeFile(withSuffix(file, ".bak"), kGoodFile);
        if (c.earlierIncident) {
            writeFile(olderCorrupt, "an older corrupt file");
        }

        PreferenceStore store(file, collect());
        ASSERT_EQ(m_errors.size(), 1u);
        const std::string& line = m_errors[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find("corrupt"), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find("moved to " + movedTo.filename().string() + ", using prefs.json.bak"),
                  std::string::npos)
            << line;
        // The oversized version string must be shortened in the message, not quoted whole.
        EXPECT_LT(line.size(), 400u) << line;
        EXPECT_EQ(store.getInt("coins"), 2000);
        EXPECT_EQ(store.getString("UserName"), "Ann");
        if (c.earlierIncident) {
            // An earlier incident's file is evidence too: never overwritten.
            EXPECT_EQ(readFile(olderCorrupt), "an older corrupt file");
        }
        // Planted cases have no contents to compare, and reading the moved FIFO would block.
        if (!c.plant) {
            EXPECT_EQ(readFile(movedTo), c.contents);
        }

        // The first save after recovery restores prefs.json and must not rotate the bad file, or
        // nothing, into the backup.
        store.setInt("coins", 2001);
        ASSERT_TRUE(store.flush());
        // symlink_status does not follow links, so a link still sitting at prefs.json would fail
        // here even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_NE(readFile(file).find("2001"), std::string::npos);
        PreferenceStore reopened(file, collect());
        EXPECT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(reopened.getInt("coins"), 2001);
        EXPECT_EQ(PreferenceStore(withSuffix(file, ".bak")).getInt("coins"), 2000);
        // Exists only in the link case: the link was moved aside, and neither that nor the later
        // save may alter its target.
        if (fs::exists(dir / "victim.json")) {
            EXPECT_EQ(readFile(dir / "victim.json"), kGoodFile);
        }
    }
}

TEST_F(PreferenceStoreTest, FallbackWhenMainOrBackupIsUnusable) {
    struct Case {
        const char* name;
        // With nullopt the file is not created at all, which differs from a file that exists but
        // is bad.
        std::optional<std::string> main;
        std::optional<std::string> bak;
        int coins;
        std::size_t errorLines;
        const char* mentions;
    };
    // A missing main file is silent only when the backup is missing too; with a backup present it
    // is reported. When both are corrupt, a single line has to cover both.
    const std::vector<Case> cases = {
        {"fresh install", std::nullopt, std::nullopt, 0, 0, ""},
        {"main missing, backup good", std::nullopt, kGoodFile, 2000, 1, "missing"},
        {"main missing, backup corrupt", std::nullopt, "{", 0, 1, "prefs.json.bak is corrupt"},
        {"main corrupt, no backup", "{", std::nullopt, 0, 1, "prefs.json.corrupt"},
        {"both corrupt", "[]", "{", 0, 1, "prefs.json.bak is corrupt"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        m_errors.clear();
        const fs::path file = m_dir / std::to_string(i) / "prefs.json";
        fs::create_directories(file.parent_path());
        if (c.main) {
            writeFile(file, *c.main);
        }
        if (c.bak) {
            writeFile(withSuffix(file, ".bak"), *c.bak);
        }

        PreferenceStore store(file, collect());
        EXPECT_EQ(store.getInt("coins"), c.coins);
        // In this table 0 stands for an absent key, so hasKey has to be false as well as the value
        // being the default.
        EXPECT_EQ(store.hasKey("coins"), c.coins != 0);
        ASSERT_EQ(m_errors.size(), c.errorLines);
        if (c.errorLines > 0) {
            EXPECT_NE(m_errors[0].find(c.mentions), std::string::npos) << m_errors[0];
        }
        // Each main file in this table is corrupt, so its path must stay empty until the next
        // save, with the original bytes kept under .corrupt.
        if (c.main) {
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(readFile(withSuffix(file, ".corrupt")), *c.main);
        }
    }
}

// Breaks the save directory after a good save, then checks the store keeps values, reports the
// outage once however many frames retry, and saves once the directory is usable again.
void expectFlushFailureRecovers(const fs::path& dir, const std::function<void()>& breakDir,
                                const std::function<void()>& repairDir) {
    std::vector<std::string> errors;
    const fs::path file = dir / "prefs.json";
    PreferenceStore store(file, [&](const std::string& m) { errors.push_back(m); });
    store.setInt("coins", 1);
    // This save also creates the directory that breakDir then acts on.
    ASSERT_TRUE(store.flush());

    store.setInt("coins", 2);
    breakDir();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInt("coins"), 2);

    repairDir();
    // No value is set between the failures and this flush, so the change pending since the outage
    // has to be written without a new one.
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(PreferenceStore(file).getInt("coins"), 2);
}

TEST_F(PreferenceStoreTest, FlushIntoRemovedDirectoryFailsAndRetries) {
    const fs::path dir = m_dir / "save";
    // The repaired directory is empty, so the retry has to save from memory with no earlier
    // prefs.json to turn into a backup.
    expectFlushFailureRecovers(
        dir, [&] { fs::remove_all(dir); }, [&] { fs::create_directories(dir); });
}

TEST_F(PreferenceStoreTest, FlushIntoReadOnlyDirectoryFailsAndRetries) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    const fs::path dir = m_dir / "save";
    // Mode 0555 forbids creating or renaming entries in the directory while existing files stay
    // readable. Restoring 0755 also lets the teardown delete its contents.
    expectFlushFailureRecovers(
        dir, [&] { ::chmod(dir.c_str(), 0555); }, [&] { ::chmod(dir.c_str(), 0755); });
}

}  // namespace
