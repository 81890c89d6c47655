// The game's outputs beside saves: the session record, the trace, a record written as a run
// script, a replay's data folder and the sessions/ rotation, against links, FIFOs, a full disk
// and one file named twice; a replay on a data directory another game holds; a TERM while
// FIFOs sit at the data files; memory running out inside the physics world; and kills in the
// middle of saves. Every case checks the files after it, the status and the one message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/game.hpp"
#include "app/instance_lock.hpp"
#include "engine/services/preference_store.hpp"
#include "engine/services/thread_start.hpp"
#include "runtime/session_recorder.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a lost file shows up as
// a mismatch in the caller's comparison rather than as an exception. Opening a FIFO here would
// wait for a writer, which is why the FIFO cases check the file's type and leave its contents
// alone.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and a
// child started on the next line sees the whole text.
void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The leading space lets the text be followed by further options that bring their own space. The
// run is headless and ends at 0.5, which keeps the many cases built on it short.
const std::string kRun = " --headless --no-ads --scene GamePlayed --level 0 --until 0.5";

// The game run in a child with at most `fileBytes` in any file it writes (a disk that fills up)
// and a time limit: status -1 when it had to be killed. Its output comes through a pipe, which
// the file limit does not reach.
testing_support::CommandResult runGame(const std::string& args, long fileBytes = -1,
                                       std::chrono::seconds limit = std::chrono::seconds(180),
                                       const fs::path& folder = {}, long addressKb = -1) {
    int fds[2];
    // Both ends close on exec. The copies that dup2 makes on 1 and 2 do not inherit that flag, so
    // the game holds the pipe through its stdout and stderr alone, and end of file means that
    // nobody can write any more output.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return {-1, "no pipe"};
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        // Done before the exec, so relative paths in the arguments resolve against this folder.
        // The exit codes 126 and 127 are statuses no case here expects, so a child that never
        // became the game cannot pass for a run.
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        // The value is in kilobytes: 30000 becomes 30000 << 10 = 30720000 bytes. Soft and hard
        // limit are equal, and limits survive exec, so they hold for the shell and for the game it
        // runs.
        if (addressKb >= 0) {
            rlimit space{static_cast<rlim_t>(addressKb) << 10, static_cast<rlim_t>(addressKb)
                                                                   << 10};
            ::setrlimit(RLIMIT_AS, &space);
        }
        // Zero is a real limit, under which no regular file can take a single byte; a negative
        // value means no limit. An ignored signal stays ignored across exec, whereas a handler
        // would be reset, so the setting made here still counts inside the game.
        if (fileBytes >= 0) {
            rlimit limitBytes{static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limitBytes);
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        }
        // The shell splits this text into words, so the arguments must be written as shell text: a
        // path with a space in it would arrive as two arguments.
        std::string command = std::string(WILDCARGO_BINARY) + " " + args;
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // A steady clock, so that a change of the system time neither shortens nor stretches the
    // limit.
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string out;
    char buffer[4096];
    int raw = 0;
    bool ended = false;
    // Reading comes first in each pass, so a talkative child does not stay blocked on a full pipe.
    // The other steps are reached when there is nothing to read: end of file with the child
    // reaped, a look at whether it has ended, the time limit, then a short sleep.
    for (;;) {
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // End of file alone is not enough to stop: the child may have closed its output without
        // having been reaped, and its status is still needed.
        if (n == 0 && ended) {
            break;
        }
        // After the child is reaped the loop goes back to reading, because output written between
        // the last read and the exit may still be in the pipe. The flag also keeps waitpid from
        // being asked again about a child that is already gone.
        if (!ended && ::waitpid(pid, &raw, WNOHANG) != 0) {
            ended = true;
            continue;
        }
        if (ended && n < 0) {
            break;  // the game is gone; what a child of it still holds open is not waited on
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            ::close(fds[0]);
            // What was printed before the kill is handed back, so a failing case can show how far
            // the run got.
            return {-1, out};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fds[0]);
    // A child killed by a signal gives -1, as a timeout does. If the shell stayed as the game's
    // parent, it exits itself with 128 plus the signal number, so a crash of the game misses the
    // small statuses expected here in either case.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// A case's folder: `data/` for the game, `outside/victim.txt` for links to point at, and a
// short recorded run to replay.
struct Scratch {
    // Members are initialised in the order they are declared, and the three paths below are built
    // from this one, so it has to stay first.
    fs::path root = testing_support::freshDirectory("outputs");
    fs::path data = root / "data";
    fs::path victim = root / "outside" / "victim.txt";
    // Just a path at first: the constructor does not create the file, and a case that replays it
    // has to call makeRecord before.
    fs::path record = root / "run.session";
    Scratch() {
        fs::create_directories(data);
        fs::create_directories(victim.parent_path());
        write(victim, "precious");
    }
    // Runs also when a failed ASSERT returns early from a test. remove_all deletes a link itself
    // and not its target, and it does not open FIFOs, so planted files do not hold it up.
    ~Scratch() { fs::remove_all(root); }
    // The run works in `data`, so files already planted there are part of what it starts from. A
    // failed ASSERT returns from this function alone; the case that called it goes on and fails in
    // its own checks.
    void makeRecord() const {
        auto run = runGame(kRun + " --data-dir " + data.string() + " --record " + record.string());
        ASSERT_EQ(run.status, 0) << run.out;
    }
    // Looks at the direct entries of `root`, where the cases put their outputs, for a temporary
    // file left beside them. It does not descend into `data`.
    void expectVictimUntouched(const std::string& name) const {
        EXPECT_EQ(read(victim), "precious") << name;
        for (const auto& entry : fs::directory_iterator(root)) {
            EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp-"))
                << name << ": left " << entry.path();
        }
    }
};

// Keeps the end of a long output, where a run's closing message stands, so that a failure stays
// readable.
std::string lastLines(const std::string& out) {
    return out.size() > 2000 ? out.substr(out.size() - 2000) : out;
}

}  // namespace

TEST(HardeningOutputs, EachOutputIsWrittenUnderTheWritingRuleOrRefusedWithItsMessage) {
    // One row is one run: `plant` prepares the folder, `args` builds the command line, and `after`
    // looks at what is left. The callbacks take the Scratch as a parameter because the rows are
    // written before any folder exists, and each row gets its own.
    struct Case {
        const char* name;
        std::function<void(const Scratch&)> plant;
        std::function<std::string(const Scratch&)> args;
        int status;
        const char* message;  // "" for none
        std::function<void(const Scratch&, const std::string& name)> after;
        // Rows that leave this out run without a file limit. The limit reaches the run under test
        // and not the one in makeRecord, which calls runGame without it, so a record can be made
        // in full before the disk is "full".
        long fileBytes = -1;
    };
    // ASSERT_EQ needs a function that returns void, which this lambda does. Rows capture it by
    // reference, which holds because they are called inside this same test.
    auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
    const std::vector<Case> cases = {
        {"trace into a FIFO with no reader",
         [&](const Scratch& s) { fifo(s.root / "trace.jsonl"); },
         [](const Scratch& s) {
             return kRun + " --data-dir " + s.data.string() + " --trace " +
                    (s.root / "trace.jsonl").string();
         },
         2, "a FIFO with no reader",
         [](const Scratch& s, const std::string& n) {
             // The status of 2 also shows that the open did not wait for a reader, since a run
             // stuck there would be killed at the time limit and give -1.
             EXPECT_TRUE(fs::is_fifo(s.root / "trace.jsonl")) << n;
         }},
        {"trace through a link",
         [](const Scratch& s) { fs::create_symlink(s.victim, s.root / "trace.jsonl"); },
         [](const Scratch& s) {
             return kRun + " --data-dir " + s.data.string() + " --trace " +
                    (s.root / "trace.jsonl").string();
         },
         0, "",
         [](const Scratch& s, const std::string& n) {
             // symlink_status looks at the name itself. Plain status would follow a link to the
             // victim, report a regular file and pass; here the link must have been replaced by a
             // file of its own.
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.root / "trace.jsonl"))) << n;
             EXPECT_TRUE(contains(read(s.root / "trace.jsonl"), "\"ev\":\"scene\"")) << n;
         }},
        {"record and trace naming one file", [](const Scratch&) {},
         [](const Scratch& s) {
             return kRun + " --data-dir " + s.data.string() + " --record " +
                    (s.root / "both").string() + " --trace " + (s.root / "both").string();
         },
         2, "--record and --trace name the same file",
         [](const Scratch& s, const std::string& n) {
             // The clash has to be noticed before either output is opened, or an empty file would
             // be left here.
             EXPECT_FALSE(fs::exists(s.root / "both")) << n;
         }},
        {"record onto a full disk", [](const Scratch&) {},
         [](const Scratch& s) {
             // Runs to 120 instead of 0.5, so that the record has time to outgrow the limit of 48
             // << 10 = 49152 bytes and the failure comes in the middle of writing, not at the
             // first open.
             return " --headless --no-ads --scene GamePlayed --level 0 --until 120 --data-dir " +
                    s.data.string() + " --record " + (s.root / "full.session").string();
         },
         2, "full.session: writing failed (File too large); the unfinished record is removed",
         [](const Scratch& s, const std::string& n) {
             EXPECT_FALSE(fs::exists(s.root / "full.session")) << n;
         },
         48 << 10},
        {"record at a directory",
         [](const Scratch& s) { fs::create_directory(s.root / "dir.session"); },
         [](const Scratch& s) {
             // Status 0 together with a message: a record that cannot be opened for this reason is
             // reported, and the run still plays to its end.
             return kRun + " --data-dir " + s.data.string() + " --record " +
                    (s.root / "dir.session").string();
         },
         0,
         "dir.session: a directory, not a file",
         {}},
        {"to-script over its own record", [](const Scratch& s) { s.makeRecord(); },
         [](const Scratch& s) {
             return "--replay " + s.record.string() + " --to-script " + s.record.string();
         },
         2, "--to-script and --replay name the same file",
         [](const Scratch& s, const std::string& n) {
             // The record's heading must still be there: had the script been opened for writing
             // first, the input would have been emptied before it was read.
             EXPECT_TRUE(contains(read(s.record), "wildcargo-session 1")) << n;
         }},
        {"to-script through a link",
         [](const Scratch& s) {
             s.makeRecord();
             fs::create_symlink(s.victim, s.root / "run.txt");
         },
         [](const Scratch& s) {
             return "--replay " + s.record.string() + " --to-script " +
                    (s.root / "run.txt").string();
         },
         0, "",
         [](const Scratch& s, const std::string& n) {
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.root / "run.txt"))) << n;
             EXPECT_TRUE(contains(read(s.root / "run.txt"), "# the record ends at")) << n;
         }},
        {"to-script into a FIFO",
         [&](const Scratch& s) {
             s.makeRecord();
             fifo(s.root / "run.txt");
         },
         [](const Scratch& s) {
             return "--replay " + s.record.string() + " --to-script " +
                    (s.root / "run.txt").string();
         },
         2,
         "run.txt: cannot write (not a regular file)",
         {}},
        {"to-script onto a full disk", [](const Scratch& s) { s.makeRecord(); },
         [](const Scratch& s) {
             return "--replay " + s.record.string() + " --to-script " +
                    (s.root / "run.txt").string();
         },
         2, "run.txt: writing failed (File too large)",
         [](const Scratch& s, const std::string& n) {
             // With a limit of zero the first byte already fails, and not even an empty script may
             // stay behind.
             EXPECT_FALSE(fs::exists(s.root / "run.txt")) << n;
         },
         0},
        {"replay into a folder with a FIFO at consent.json",
         [&](const Scratch& s) {
             // The record is made first, while the folder is still ordinary; the FIFO then stands
             // in the way of the replay alone.
             s.makeRecord();
             fifo(s.data / "consent.json");
         },
         [](const Scratch& s) {
             return "--headless --replay " + s.record.string() + " --data-dir " + s.data.string();
         },
         2, "consent.json: cannot remove (not a regular file)",
         [](const Scratch& s, const std::string& n) {
             EXPECT_TRUE(fs::is_fifo(s.data / "consent.json")) << n;
         }},
        {"replay onto a full disk",
         [](const Scratch& s) {
             write(s.data / "prefs.json", R"({"version": 1, "ints": {"coins": 7}})");
             s.makeRecord();  // with that prefs.json in it
             // The disk now differs from the record: 7 coins recorded, 8 in the folder. The replay
             // has to put the recorded file in place, fails at a limit of zero bytes, and must
             // leave the 8 as it was, with no .corrupt copy beside it.
             write(s.data / "prefs.json", R"({"version": 1, "ints": {"coins": 8}})");
         },
         [](const Scratch& s) {
             return "--headless --replay " + s.record.string() + " --data-dir " + s.data.string();
         },
         2, "prefs.json: writing failed (File too large)",
         [](const Scratch& s, const std::string& n) {
             EXPECT_EQ(read(s.data / "prefs.json"), R"({"version": 1, "ints": {"coins": 8}})") << n;
             EXPECT_FALSE(fs::exists(s.data / "prefs.json.corrupt")) << n;
         },
         0},
    };
    for (const Case& c : cases) {
        Scratch s;
        c.plant(s);
        auto run = runGame(c.args(s), c.fileBytes);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << lastLines(run.out);
        // An empty message means that the output is not checked, not that the run must be silent.
        if (*c.message != '\0') {
            EXPECT_TRUE(contains(run.out, c.message)) << c.name << "\n" << lastLines(run.out);
        }
        s.expectVictimUntouched(c.name);
        if (c.after) {
            c.after(s, c.name);
        }
    }
}

// Only the game's own record names go; a player's files and folders in sessions/ stay.
TEST(HardeningOutputs, SessionsRotationRemovesOnlyTheGamesOwnRecords) {
    Scratch s;
    fs::path dir = s.data / "sessions";
    fs::create_directories(dir);
    // Six old records, 20200100 to 20200105. With the new one that makes seven, and a limit of 5
    // has to remove two of them.
    for (int i = 0; i < 6; ++i) {
        write(dir / ("2020010" + std::to_string(i) + "-120000-42.session"), "old");
    }
    // Sorts before every dated name, so a rotation that went by order alone would delete it first.
    write(dir / "000-keep.session", "mine");
    write(dir / "notes.session", "mine");
    // Has the shape and the early date of a record but is a directory, so it must neither be
    // removed nor make the rotation fail.
    fs::create_directory(dir / "19990101-000000-1.session");
    runtime::SessionHeader header;
    std::string why;
    auto recorder = runtime::SessionRecorder::createIn(dir, 5, header, why);
    ASSERT_TRUE(recorder) << why;
    // Finished before the folder is examined, so that the new record is complete when it is
    // counted.
    recorder->finish();
    EXPECT_EQ(recorder->failure(), "");
    EXPECT_EQ(read(dir / "000-keep.session"), "mine");
    EXPECT_EQ(read(dir / "notes.session"), "mine");
    EXPECT_TRUE(fs::is_directory(dir / "19990101-000000-1.session"));
    int own = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Adds one for a regular file that does not hold "mine": the old records left over and the
        // new one. The directory and the two player's files add nothing.
        own += entry.is_regular_file() && read(entry.path()) != "mine";
    }
    EXPECT_EQ(own, 5);
}

TEST(HardeningOutputs, AReplayOnADataDirectoryAnotherGameHoldsChangesNothing) {
    Scratch s;
    // Comes before the lock is taken, because this run needs the same data directory and would be
    // turned away as well.
    s.makeRecord();
    // Three different texts, so that a backup copied over the main file would show as clearly as a
    // deletion.
    write(s.data / "prefs.json", "mine");
    write(s.data / "prefs.json.bak", "backup");
    write(s.data / "consent.json", "answer");
    // Held by the test process while the replay runs in another one. Declared after the Scratch,
    // it is released before the folder is deleted.
    app::InstanceLock held(s.data);
    ASSERT_EQ(held.result(), app::InstanceLock::Result::Held);
    auto run =
        runGame("--headless --replay " + s.record.string() + " --data-dir " + s.data.string());
    EXPECT_EQ(run.status, 5) << run.out;
    EXPECT_TRUE(contains(run.out, "another Wild Cargo is using the data directory")) << run.out;
    EXPECT_EQ(read(s.data / "prefs.json"), "mine");
    EXPECT_EQ(read(s.data / "prefs.json.bak"), "backup");
    EXPECT_EQ(read(s.data / "consent.json"), "answer");
}

// FIFOs at every data file a recorded run reads: nothing waits on them, and a TERM ends the run
// as a quit does.
TEST(HardeningOutputs, ATermEndsARecordedRunWhoseDataFilesAreFifos) {
    Scratch s;
    for (const char* name : {"prefs.json", "prefs.json.bak", "consent.json"}) {
        ASSERT_EQ(::mkfifo((s.data / name).c_str(), 0644), 0);
    }
    fs::path out = s.root / "out.txt";
    // Started without a shell, so the pid is the game's own and the signal sent to it goes
    // straight to the game. Its output goes to a file, which nobody has to drain while the test
    // waits. The run is set to end at 100000, far beyond the time the test gives it.
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::string data = s.data.string(), record = (s.root / "run.session").string();
        ::execl(WILDCARGO_BINARY, WILDCARGO_BINARY, "--headless", "--no-ads", "--scene",
                "GamePlayed", "--level", "0", "--until", "100000", "--data-dir", data.c_str(),
                "--record", record.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the record shows frames, or long enough for a blocked open to be blocked.
    for (int i = 0; i < 600 && !contains(read(s.root / "run.session"), "\nf "); ++i) {
        // At most 600 waits of 100 ms, about a minute; a record that shows a frame line ends the
        // wait early.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGTERM);
    int raw = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &raw, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool ended = ::waitpid(pid, &raw, WNOHANG) != 0 || WIFEXITED(raw);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &raw, 0);
    }
    EXPECT_TRUE(ended) << "a TERM did not end the run\n" << read(out);
    EXPECT_TRUE(WIFEXITED(raw)) << read(out);
}

// Address spaces from too small to start a thread to enough to read the content: every run
// ends with status 6 and its message, never a signal, and one of them runs out inside the
// physics world (Bullet's pools).
TEST(HardeningOutputs, RunningOutOfMemoryInsideThePhysicsWorldExitsWithStatus6) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit a small address space";
#else
    Scratch s;
    bool inPhysics = false;
    // Climbs in steps of 2000 KB until a run succeeds. Where the memory runs out depends on the
    // machine and the build, so the test tries a range of sizes instead of relying on one.
    for (long kb = 30000; kb <= 60000; kb += 2000) {
        auto run =
            runGame(kRun + " --data-dir " + s.data.string(), -1, std::chrono::seconds(180), {}, kb);
        if (run.status == 0) {
            break;  // enough memory: the run played
        }
        EXPECT_EQ(run.status, 6) << kb << " KB\n" << lastLines(run.out);
        EXPECT_TRUE(contains(run.out, "out of memory") || contains(run.out, "cannot start the"))
            << kb << " KB\n"
            << lastLines(run.out);
        // Stays true once a size has failed there. Smaller sizes may fail earlier in the start-up,
        // so one hit in the whole range is enough.
        inPhysics = inPhysics ||
                    contains(run.out, "wildcargo: out of memory while creating the physics world");
    }
    EXPECT_TRUE(inPhysics);
#endif
}

// Kills at random moments of a run of saves: once there was a backup, there always is one,
// and the new files the killed writers left are cleared by the next start.
TEST(HardeningOutputs, AKillInTheMiddleOfASaveNeverLosesTheBackup) {
    Scratch s;
    fs::path file = s.data / "prefs.json";
    // A fixed seed gives the same list of delays on every run; where in a save the kill lands
    // still varies with scheduling.
    std::mt19937 random(31);
    bool hadBackup = false;
    int missing = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // Made inside the child, because fork copies the calling thread alone: a store built
            // before it would have no save writer thread here.
            engine::PreferenceStore store(file);
            // Has no exit, so the child can leave only by the kill and never goes on into the
            // parent's checks.
            for (int i = 0;; ++i) {
                store.setInt("coins", i);
                store.flush();
            }
        }
        // Between 2000 and 21999 microseconds, which spreads the kills from the store's start to
        // well into the saves.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        bool backup = fs::exists(fs::symlink_status(s.data / "prefs.json.bak"));
        // Counted before hadBackup is updated, so rounds before the first backup are not held
        // against the store. With backups seen as no, yes, no, the third round adds one.
        missing += hadBackup && !backup;
        hadBackup = hadBackup || backup;
    }
    EXPECT_TRUE(hadBackup);
    EXPECT_EQ(missing, 0) << "rounds that left no prefs.json.bak after there had been one";
    // Opening the store once more is the "next start": it must read a usable file and clear the
    // leftovers before the folder is listed below.
    engine::PreferenceStore next(file);
    EXPECT_TRUE(next.hasKey("coins"));
    for (const auto& entry : fs::directory_iterator(s.data)) {
        EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp-")) << entry.path();
    }
}

// A record keeps its run script's whole path: a crash record is replayed from the data
// directory, not from where the run was started.
TEST(HardeningOutputs, ARecordMadeWithARelativeScriptReplaysFromAnotherFolder) {
    Scratch s;
    // At 0.2 the line falls inside the run to 0.5, so the script really takes part in what is
    // recorded.
    write(s.root / "run.txt", "at 0.2 network off\n");
    auto made = runGame(
        "--headless --no-ads --scene GamePlayed --level 0 --until 0.5 --script "
        "run.txt --data-dir data --record run.session",
        -1, std::chrono::seconds(180), s.root);
    ASSERT_EQ(made.status, 0) << made.out;
    // Started in `data`, where there is no run.txt: a record holding just the relative name would
    // not find its script from here.
    auto played =
        runGame("--headless --replay ../run.session", -1, std::chrono::seconds(180), s.data);
    EXPECT_EQ(played.status, 0) << played.out;
}

TEST(HardeningOutputs, AThreadThatCannotStartIsNamed) {
    Scratch s;
    // Thread starts are refused for as long as this object lives, so it has to come before the
    // store.
    engine::RefuseThreadStarts refused;
    try {
        engine::PreferenceStore store(s.data / "prefs.json");
        // Reached only when the constructor did not throw; without this line the test would pass
        // with nothing checked.
        ADD_FAILURE() << "the store started without its writer";
    } catch (const std::system_error& e) {
        EXPECT_TRUE(contains(e.what(), "cannot start the save writer thread")) << e.what();
    }
}
