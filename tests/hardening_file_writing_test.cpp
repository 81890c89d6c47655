// The one writing rule every file of the game goes through, against what can sit at or beside
// its name: links (to a file that must stay untouched, or to nowhere), FIFOs, directories and a
// full disk. After each case nothing outside the case's own folder has changed, the old file is
// kept where the write failed, and the failure is one message naming the file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads_fixture.hpp"
#include "engine/services/file_writing.hpp"
#include "engine/services/log.hpp"
#include "engine/services/preference_store.hpp"
#include "sdk/consent_store.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// Plants files directly through a stream, not through the rule under test, so a FullDisk in force
// does not affect it.
void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with "precious" also fails
// when the victim was deleted.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A case's folder: `data/` is where the game writes, `outside/victim.txt` what a link points at.
struct Scratch {
    // The other paths are built from root, and members are initialised in the order they are
    // declared, so root has to stay first.
    fs::path root = testing_support::freshDirectory("writing");
    fs::path data = root / "data";
    fs::path victim = root / "outside" / "victim.txt";
    fs::path nowhere = root / "outside" / "created-through-a-link";
    Scratch() {
        fs::create_directories(data);
        // The outside folder must exist. Without it, a write through the dangling link would fail
        // for want of a folder, and expectNothingElseTouched could not tell that from a link that
        // was not followed.
        fs::create_directories(victim.parent_path());
        write(victim, "precious");
    }
    // remove_all deletes links themselves and does not follow them, so planted links need no
    // special care.
    ~Scratch() { fs::remove_all(root); }
    // The victim as it was, nothing created through a dangling link, no temporary file left.
    void expectNothingElseTouched(const std::string& name) const {
        EXPECT_EQ(read(victim), "precious") << name;
        // symlink_status looks at the name itself, so even a link left at that place would count
        // as something created.
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << name;
        // Only names containing ".tmp-" count as leftovers. The consent.json.tmp that some cases
        // plant has no dash after "tmp" and may stay.
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp-"))
                << name << ": left " << entry.path();
        }
    }
};

// How a case prepares the file's name before the write.
using Plant = std::function<void(const Scratch&, const fs::path& file)>;

const Plant kNothing = [](const Scratch&, const fs::path&) {};
const Plant kLinkToVictim = [](const Scratch& s, const fs::path& f) {
    fs::create_symlink(s.victim, f);
};
// create_symlink does not need its target to exist, so the link points at a name that a careless
// open with O_CREAT would bring into being.
const Plant kDanglingLink = [](const Scratch& s, const fs::path& f) {
    fs::create_symlink(s.nowhere, f);
};
// ASSERT_EQ returns from this lambda only, so the calling test goes on after a failed mkfifo, with
// the failure recorded.
const Plant kFifo = [](const Scratch&, const fs::path& f) {
    ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
};
const Plant kDirectory = [](const Scratch&, const fs::path& f) { fs::create_directory(f); };
// A hard link has the type of a regular file; what gives it away is its link count of 2. Both
// names lie under one root, as hard links cannot cross file systems.
const Plant kHardLinkToVictim = [](const Scratch& s, const fs::path& f) {
    fs::create_hard_link(s.victim, f);
};
const Plant kOldFile = [](const Scratch&, const fs::path& f) { write(f, "old"); };

// Makes every write through the rule fail as a full disk does, for the scope.
struct FullDisk {
    FullDisk() {
        // The hook is global state, so the destructor has to clear it or each later write through
        // the rule would fail too. ENOSPC is the code whose system text is "No space left on
        // device", which the cases look for.
        engine::setWriteFaultForTesting([](const fs::path&) { return ENOSPC; });
    }
    ~FullDisk() { engine::setWriteFaultForTesting(nullptr); }
};

}  // namespace

TEST(FileWriting, AWholeFileReplacesWhatIsThereOrFailsLeavingItAlone) {
    struct Case {
        const char* name;
        Plant plant;
        bool fullDisk;
        const char* error;  // "" when the write succeeds
    };
    const std::vector<Case> cases = {
        {"a new file", kNothing, false, ""},
        {"an old file", kOldFile, false, ""},
        {"a link to a file outside", kLinkToVictim, false, ""},
        {"a link to nowhere", kDanglingLink, false, ""},
        {"a FIFO", kFifo, false, "not a regular file"},
        {"a directory", kDirectory, false, "a directory"},
        {"a full disk", kOldFile, true, "No space left on device"},
    };
    for (const Case& c : cases) {
        Scratch s;
        fs::path file = s.data / "answer.json";
        c.plant(s, file);
        std::string error;
        {
            // The optional confines the fault to the one write: it is gone at the closing brace,
            // before anything is checked.
            std::optional<FullDisk> full;
            if (c.fullDisk) {
                full.emplace();
            }
            error = engine::writeFileAtomically(file, "new");
        }
        s.expectNothingElseTouched(c.name);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.name;
            // symlink_status does not follow links, so this holds only if the link itself was
            // replaced by a regular file. Writing through the link would leave a link here and
            // change the victim.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.name;
            EXPECT_EQ(read(file), "new") << c.name;
        } else {
            // The message has to carry the full path as well as the reason, so that it can be
            // understood alone in a log.
            EXPECT_TRUE(contains(error, file.string()) && contains(error, c.error))
                << c.name << ": " << error;
            // Only the full disk case has an old file to lose. The other failing cases have a FIFO
            // or a directory at the name.
            if (c.fullDisk) {
                EXPECT_EQ(read(file), "old") << c.name;
            }
        }
    }
    // With .corrupt and .corrupt-2 taken, the next free name is .corrupt-3. The earlier files must
    // keep their contents, since each may be the only copy of a damaged save.
    Scratch s;
    write(s.data / "prefs.json.corrupt", "first");
    write(s.data / "prefs.json.corrupt-2", "second");
    write(s.data / "prefs.json", "third");
    std::string error;
    EXPECT_EQ(engine::moveAsideUnique(s.data / "prefs.json", s.data / "prefs.json.corrupt", error),
              s.data / "prefs.json.corrupt-3");
    EXPECT_EQ(read(s.data / "prefs.json.corrupt"), "first");
    EXPECT_EQ(read(s.data / "prefs.json.corrupt-3"), "third");
}

TEST(FileWriting, AnAppendedFileIsOnlyARegularFileOfOurOwn) {
    struct Case {
        const char* name;
        Plant plant;
        const char* error;  // "" when appending works
        // Used by the rows that succeed. Over an old file the result is "old" followed by
        // "line\n", which shows that opening did not truncate it.
        const char* after = "line\n";
    };
    // Links are refused here although a whole-file write accepts them: that write can replace the
    // name, while an append would have to change the file the link leads to.
    const std::vector<Case> cases = {
        {"a new file", kNothing, ""},
        {"an old file", kOldFile, "", "oldline\n"},
        {"a link to a file outside", kLinkToVictim, "symbolic link"},
        {"a link to nowhere", kDanglingLink, "symbolic link"},
        {"a hard link to a file outside", kHardLinkToVictim, "hard link"},
        {"a FIFO, without waiting for a reader", kFifo, "not a regular file"},
        {"a directory", kDirectory, "a directory"},
    };
    for (const Case& c : cases) {
        Scratch s;
        fs::path file = s.data / "events.jsonl";
        c.plant(s, file);
        engine::AppendFile out;
        std::string error = out.open(file);
        // append runs only after a successful open, so the error that is checked is the first one
        // and is not overwritten by a later one.
        if (error.empty()) {
            error = out.append("line\n");
        }
        out.close();
        s.expectNothingElseTouched(c.name);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(read(file), c.after) << c.name;
        } else {
            EXPECT_TRUE(contains(error, file.string()) && contains(error, c.error))
                << c.name << ": " << error;
        }
    }
    Scratch s;
    engine::AppendFile out;
    // The file is opened before the disk becomes full, so the error below can come only from
    // append.
    ASSERT_EQ(out.open(s.data / "events.jsonl"), "");
    FullDisk full;
    EXPECT_TRUE(contains(out.append("line\n"), "No space left on device"));
}

TEST(FileWriting, TheLogIsRotatedAtItsSizeAndNeverFollowsALinkOrWaitsOnAFifo) {
    {
        Scratch s;
        fs::path file = s.data / "log.txt";
        engine::Log log;
        log.setEcho(false);
        log.openFile(file.string());
        // Lines that differ, so that none is counted as a repeat.
        const std::string line(1000, 'x');
        // Each line is a little over 1000 bytes, so about 6 MB go through the log in all. The
        // checks below need that to be enough to fill every kept file, so a larger kRotateBytes or
        // kKeptLogs may need more lines.
        for (int i = 0; i < 6000; ++i) {
            log.info(line + std::to_string(i));
        }
        EXPECT_LE(fs::file_size(file), std::uintmax_t(engine::Log::kRotateBytes));
        for (int n = 1; n <= engine::Log::kKeptLogs; ++n) {
            fs::path older = s.data / ("log." + std::to_string(n) + ".txt");
            EXPECT_LE(fs::file_size(older), std::uintmax_t(engine::Log::kRotateBytes)) << n;
            // An older log must also be more than half full, which shows that rotation waits for
            // the size limit and does not happen early.
            EXPECT_GT(fs::file_size(older), std::uintmax_t(engine::Log::kRotateBytes) / 2) << n;
        }
        // Counts the folder's entries: the current log plus kKeptLogs older ones. Anything more
        // would mean that old logs pile up.
        EXPECT_EQ(std::distance(fs::directory_iterator(s.data), fs::directory_iterator()),
                  1 + engine::Log::kKeptLogs);
    }
    {
        // A repeat is counted, not written; bytes that are not text are escaped.
        Scratch s;
        fs::path file = s.data / "log.txt";
        engine::Log log;
        log.setEcho(false);
        log.openFile(file.string());
        // The first of the 600 equal lines is written and the other 599 are only counted.
        for (int i = 0; i < 600; ++i) {
            log.error("Truck:Cargo.update: boom");
        }
        // The length of 14 carries the NUL along: 5 bytes for "name ", 3 for the control byte, the
        // NUL and 0xff, 2 for the UTF-8 "é" and 4 for " end".
        log.info(std::string("name \x01\0\xff\xc3\xa9 end", 14));
        // Repeats that are not written still count as errors; the info line does not.
        EXPECT_EQ(log.errorCount(), 600);
        // The count is said once a second while the repeats go on, and when another line comes.
        std::istringstream lines(read(file));
        std::string first, line, last;
        std::getline(lines, first);
        EXPECT_EQ(first, "error: Truck:Cargo.update: boom");
        int counted = 0, said = 0;
        while (std::getline(lines, line)) {
            int n = 0;
            // sscanf returns 1 once the number has been read, so other lines, including the final
            // info line, add nothing to the sums.
            if (std::sscanf(line.c_str(), "error: (the line above came %d more times)", &n) == 1) {
                counted += n;
                ++said;
            }
            last = line;
        }
        // However the repeats are split over summary lines, they must add up to 600 less the one
        // written in full.
        EXPECT_EQ(counted, 599);
        EXPECT_LE(said, 5);
        // 0xff cannot occur in UTF-8 and is escaped, while the two bytes of "é" form a valid
        // character and stay as they are.
        EXPECT_EQ(last, "info: name \\x01\\0\\xff\xc3\xa9 end");
    }
    // Opening a FIFO for writing blocks until a reader comes, so merely getting past openFile is
    // part of what is tested.
    for (const Plant& plant : {kLinkToVictim, kDanglingLink, kFifo}) {
        Scratch s;
        plant(s, s.data / "log.txt");
        engine::Log log;
        log.setEcho(false);
        log.openFile((s.data / "log.txt").string());
        log.error("still running");
        // The count of 1 is the "still running" line alone: a log file that could not be opened is
        // not counted as an error itself.
        EXPECT_EQ(log.errorCount(), 1);
        s.expectNothingElseTouched("log.txt");
    }
}

TEST(FileWriting, TheConsentAnswerIsKeptWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::function<void(const Scratch&, const fs::path& dir)> plant;
        bool fullDisk;
        std::string readProblem;  // what reading the stored answer says, "" for the decline
        std::string writeError;   // what storing "accept" says, "" when it is stored
    };
    // Shared by the cases that need a valid earlier answer. A case that also plants something at
    // consent.json.tmp calls this first and then adds its own obstacle.
    const auto declined = [](const Scratch&, const fs::path& dir) {
        write(dir / "consent.json", R"({"answer":"decline","revision":1})");
    };
    const std::vector<Case> cases = {
        {"a link to a file outside as consent.json",
         [](const Scratch& s, const fs::path& d) { kLinkToVictim(s, d / "consent.json"); }, false,
         "a symbolic link, not followed", ""},
        {"a link to nowhere as consent.json.tmp",
         [&](const Scratch& s, const fs::path& d) {
             // A valid decline beside a stray consent.json.tmp must still be read, and the accept
             // must then be stored without going through that name.
             declined(s, d);
             kDanglingLink(s, d / "consent.json.tmp");
         },
         false, "", ""},
        {"a FIFO as consent.json",
         [](const Scratch& s, const fs::path& d) { kFifo(s, d / "consent.json"); }, false,
         "not a regular file", "not a regular file"},
        {"a FIFO as consent.json.tmp",
         [&](const Scratch& s, const fs::path& d) {
             declined(s, d);
             kFifo(s, d / "consent.json.tmp");
         },
         false, "", ""},
        {"a directory as consent.json",
         [](const Scratch& s, const fs::path& d) { kDirectory(s, d / "consent.json"); }, false,
         "a directory", "a directory"},
        {"100 MB",
         [](const Scratch&, const fs::path& d) {
             write(d / "consent.json", "");
             // resize_file extends the empty file to 104,857,600 bytes without writing them out,
             // so the case stays quick while the size is far over 4096.
             fs::resize_file(d / "consent.json", 100u << 20);
         },
         false, "larger than 4096 bytes", ""},
        {"a key twice",
         [](const Scratch&, const fs::path& d) {
             // Which of two equal keys wins depends on the parser, so a decline could turn into an
             // accept. The file therefore counts as holding no answer.
             write(d / "consent.json", R"({"answer":"decline","answer":"accept"})");
         },
         false, "appears twice", ""},
        {"a full disk over a decline", declined, true, "", "No space left on device"},
    };
    for (const Case& c : cases) {
        Scratch s;
        c.plant(s, s.data);
        sdk::ConsentStore store(s.data / "consent.json");
        sdk::ConsentReading before = store.read();
        // An empty readProblem marks the rows that start from a stored decline. ASSERT is needed
        // because the answer is dereferenced on the next line.
        if (c.readProblem.empty()) {
            ASSERT_TRUE(before.answer) << c.name << ": " << before.problem;
            EXPECT_FALSE(before.answer->accepted) << c.name;
        } else {
            EXPECT_FALSE(before.answer) << c.name;
            EXPECT_TRUE(contains(before.problem, c.readProblem))
                << c.name << ": " << before.problem;
        }
        std::string error;
        {
            std::optional<FullDisk> full;
            if (c.fullDisk) {
                full.emplace();
            }
            // The new answer is the opposite of the stored decline, so whether it was kept can be
            // seen from the reading afterwards.
            error = store.write({true, 1});
        }
        s.expectNothingElseTouched(c.name);
        sdk::ConsentReading after = store.read();
        if (c.writeError.empty()) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(after.answer, (sdk::StoredConsent{true, 1})) << c.name;
        } else {
            // The check is for "consent.json" and the reason, so the message must name the file
            // the player's answer belongs to.
            EXPECT_TRUE(contains(error, "consent.json") && contains(error, c.writeError))
                << c.name << ": " << error;
            // The answer kept before, if any, still stands.
            EXPECT_EQ(after.answer, before.answer) << c.name;
        }
    }
}

// A consent.json the game cannot use is said in the log and the form asks again; ads start.
TEST(FileWriting, AConsentFileThatIsADirectoryStillLetsAdsStart) {
    ads_test::AdsRun run({ads_test::Json::object(), true, 4096});
    // The folder takes the file's name before the run starts, so both reading and storing an
    // answer meet a directory.
    fs::create_directory(run.test.dataDir() / "consent.json");
    run.start();
    run.runUntil(2);
    EXPECT_EQ(run.sdk("init").size(), 1u);
    std::vector<std::string> errors = run.errors();
    // ASSERT fixes the number of messages before each is checked for the file name and the reason.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& line : errors) {
        EXPECT_TRUE(contains(line, "consent.json") && contains(line, "a directory")) << line;
    }
}

// Too many open files at start: prefs.json is fine, only out of reach for now.
TEST(FileWriting, APrefsFileThatCannotBeOpenedIsKeptAndNotSavedOver) {
    Scratch s;
    fs::path file = s.data / "prefs.json";
    const std::string good = R"({"version": 1, "ints": {"coins": 10000}, "strings": {}})";
    write(file, good);
    // The backup holds 9000 and the main file 10000, so the coins read at the end show which file
    // was used.
    write(s.data / "prefs.json.bak", R"({"version": 1, "ints": {"coins": 9000}, "strings": {}})");
    std::vector<std::string> errors;
    {
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        rlimit low = saved;
        low.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        std::vector<int> held;
        // Opens /dev/null until the system refuses, so that not one descriptor is left when the
        // store tries to read its file.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
            held.push_back(fd);
        }
        std::optional<engine::PreferenceStore> store;
        store.emplace(file, [&](const std::string& line) { errors.push_back(line); });
        // The descriptors are given back before flush is called. Its failure therefore comes from
        // the store's refusal to save over a file it could not read, not from a shortage that
        // still lasts.
        for (int fd : held) {
            ::close(fd);
        }
        ::setrlimit(RLIMIT_NOFILE, &saved);
        store->setInt("coins", 1);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(store->saveFailing());
        // The store is destroyed before the file is compared, so a save made during destruction
        // would show up as well.
        store.reset();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(contains(errors[0], file.string()) && contains(errors[0], "Too many open files") &&
                contains(errors[0], "not saving over it"))
        << errors[0];
    EXPECT_EQ(read(file), good);
    // A file that could not be opened is not a damaged one, so it must not be moved aside under
    // the .corrupt name.
    EXPECT_FALSE(fs::exists(s.data / "prefs.json.corrupt"));
    // With descriptors available again, a new store finds the 10000 coins; the 1 set in the failed
    // session is gone.
    engine::PreferenceStore next(file);
    EXPECT_EQ(next.getInt("coins"), 10000);
}
