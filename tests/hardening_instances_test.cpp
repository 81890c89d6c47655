// The game's process against its neighbours: one game per data directory (a second is refused
// and the first keeps its save), and SIGTERM or SIGINT end a headless run as a quit does, with
// the last payout on disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/instance_lock.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Lock = app::InstanceLock;

// A missing file gives an empty string, which lets waitForText poll for a file the game has yet to
// create.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game binary run in the background, its output in a file.
class BackgroundGame {
  public:
    BackgroundGame(const std::vector<std::string>& args, const fs::path& output) {
        // The arguments are built before fork, so both processes have them, and the child's
        // pointers below refer to its own copy.
        std::vector<std::string> argv = {WILDCARGO_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            // The descriptor itself closes on exec, but the copies dup2 makes as 1 and 2 do not
            // inherit that flag, so the game keeps its output. If exec fails, the child leaves
            // with 127 and runs none of the test program's exit handlers.
            int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            // execv wants an array of char pointers ended by a null one. They point into the
            // strings of argv, which must not change from here on.
            std::vector<char*> raw;
            for (std::string& a : argv) {
                raw.push_back(a.data());
            }
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }
    // Covers a test that returned early through an ASSERT: the game is killed, and waitpid
    // collects it so that no zombie remains.
    ~BackgroundGame() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would hold the same process id, and both destructors would try to kill and collect
    // it.
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    void signal(int sig) const { ::kill(m_pid, sig); }
    // The exit status, or -1 when the game did not end in time (or ended by a signal). The limit
    // only catches a game that never ends: a whole campaign under the sanitizers on a busy
    // two-core machine takes minutes.
    int wait(std::chrono::seconds limit = std::chrono::seconds(600)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        int raw = 0;
        // With WNOHANG, waitpid returns 0 while the game is still running, so the loop can watch
        // the deadline between calls.
        while (::waitpid(m_pid, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Once collected, the process id may be given to another process, so the destructor must
        // no longer send a signal to it.
        m_ended = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

  private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

// Waits until `file` holds `text`; false after the limit.
bool waitForText(const fs::path& file, const std::string& text,
                 std::chrono::seconds limit = std::chrono::seconds(120)) {
    // The steady clock is not moved by changes to the system time, so the limit holds.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (read(file).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int savedCoins(const fs::path& dataDir) {
    // The false argument makes a parse failure return a discarded value and not throw. That is not
    // an object, so a missing or broken prefs.json gives -1.
    json prefs = json::parse(read(dataDir / "prefs.json"), nullptr, false);
    return prefs.is_object() ? prefs["ints"].value("coins", -1) : -1;
}

std::vector<json> traceLines(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Each line is parsed by itself, again without throwing on text that is not JSON.
        out.push_back(json::parse(line, nullptr, false));
    }
    return out;
}

std::vector<std::string> campaign(const fs::path& dataDir, const fs::path& trace) {
    return {"--headless", "--autoplay", "--data-dir", dataDir.string(), "--trace", trace.string()};
}

}  // namespace

TEST(HardeningInstances, TheLockIsTakenOnceAndNeverThroughALinkOrAFifo) {
    fs::path dir = testing_support::freshDirectory("instances");
    {
        Lock first(dir / "data");  // the folder is made
        // Both locks are taken in one process, so the second must be refused there too, not only
        // between two processes.
        Lock second(dir / "data");
        EXPECT_EQ(first.result(), Lock::Result::Held);
        EXPECT_EQ(second.result(), Lock::Result::InUse);
    }
    // Leaving the scope released the lock, so a temporary one can take it again at once.
    EXPECT_EQ(Lock(dir / "data").result(), Lock::Result::Held) << "the lock outlived its game";

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;  // puts something at instance.lock
        const char* problem;
    };
    std::vector<Case> cases = {
        {"a link to a file",
         [&](const fs::path& at) {
             std::ofstream(dir / "target") << "keep";
             fs::create_symlink(dir / "target", at);
         },
         "it is a link"},
        {"a dangling link", [&](const fs::path& at) { fs::create_symlink(dir / "nowhere", at); },
         "it is a link"},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        fs::path data = dir / c.name;
        // The data folder is made beforehand so that the case can place its obstacle at
        // instance.lock before the lock looks there.
        fs::create_directories(data);
        c.plant(data / "instance.lock");
        Lock lock(data);
        EXPECT_EQ(lock.result(), Lock::Result::Unusable) << c.name;
        EXPECT_NE(lock.problem().find(c.problem), std::string::npos) << c.name << lock.problem();
    }
    // The link's target is unchanged, and nothing was created at the end of the dangling link.
    EXPECT_EQ(read(dir / "target"), "keep");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    fs::remove_all(dir);
}

TEST(HardeningInstances, ASecondGameOnTheDataDirectoryIsRefusedAndTheFirstKeepsItsSave) {
    fs::path dir = testing_support::freshDirectory("instances");
    fs::path data = dir / "data";
    BackgroundGame first(campaign(data, dir / "trace.jsonl"), dir / "first.txt");
    // The first trace entry for a scene shows that the first game is up and running. Starting the
    // second earlier would make it a race which of them gets the directory.
    ASSERT_TRUE(waitForText(dir / "trace.jsonl", R"("ev":"scene")")) << read(dir / "first.txt");

    auto second = testing_support::runCommand(std::string(WILDCARGO_BINARY) +
                                              " --headless --no-ads --scene MainMenued --until 1 "
                                              "--data-dir " +
                                              data.string() + " 2>&1");
    // The refusal has its own exit status, 5, and the message names the directory, so the player
    // can tell which one is taken.
    EXPECT_EQ(second.status, 5) << second.out;
    EXPECT_NE(second.out.find("another Wild Cargo is using the data directory " + data.string()),
              std::string::npos)
        << second.out;

    // The first game must reach the end of its campaign after the second was turned away, and the
    // coins on disk must be those of its full run.
    EXPECT_EQ(first.wait(), 0) << read(dir / "first.txt");
    EXPECT_EQ(savedCoins(data), 10000);
    fs::remove_all(dir);
}

TEST(HardeningInstances, TermOrIntJustAfterAPayoutQuitsWithTheSaveOnDisk) {
    for (int sig : {SIGTERM, SIGINT}) {
        fs::path dir = testing_support::freshDirectory("instances");
        fs::path trace = dir / "trace.jsonl";
        BackgroundGame game(campaign(dir / "data", trace), dir / "out.txt");
        // Waits for a coins entry in the trace, so the signal arrives after at least one payout.
        ASSERT_TRUE(waitForText(trace, R"("key":"coins")")) << read(dir / "out.txt");
        game.signal(sig);
        // Quit as the script's quit does: the campaign was cut short.
        EXPECT_EQ(game.wait(), 1) << sig << read(dir / "out.txt");

        int quits = 0;
        int lastPaid = -1;
        // The game may pay out again between the match above and the signal, so the last coins
        // value in the trace is the one that counts.
        for (const json& line : traceLines(trace)) {
            quits += line["ev"] == "quit" ? 1 : 0;
            if (line["ev"] == "pref" && line["key"] == "coins") {
                lastPaid = line["value"];
            }
        }
        EXPECT_EQ(quits, 1) << sig;
        // Also rules out that both numbers are -1, which would let the comparison with the save
        // pass although nothing had been paid.
        EXPECT_GE(lastPaid, 1000) << sig;
        EXPECT_EQ(savedCoins(dir / "data"), lastPaid) << sig;
        fs::remove_all(dir);
    }
}
