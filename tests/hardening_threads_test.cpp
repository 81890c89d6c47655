// Worker threads that cannot start (a process or memory limit) and memory that runs out: every
// user of a worker goes on without it, no frame waits for a delivery that will never come, and
// running out of memory while reading content is reported as that, never as bad content.
//
// Each case runs in a forked child with a time limit, so that a hang fails the case instead of
// the suite. Thread starts are refused through the engine's seam: as root, RLIMIT_NPROC is not
// enforced.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "analytics/crashlytics_init.hpp"
#include "analytics/fire_base_custom_script.hpp"
#include "app/game_classes.hpp"
#include "audio/clip_library.hpp"
#include "engine/engine.hpp"
#include "engine/services/out_of_memory.hpp"
#include "engine/services/thread_start.hpp"
#include "runtime/scene_loader.hpp"
#include "sdk/ad_callback_worker.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// What a child reports: empty when the case held, else what went wrong.
using ChildCase = std::function<std::string()>;

// Runs `body` in a forked child; its report, or "timed out" / "died" when it never made one.
std::string inChild(const ChildCase& body, std::chrono::seconds limit = std::chrono::seconds(30)) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "no pipe";
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("threw: ") + e.what();
        }
        report = "done:" + report;
        [[maybe_unused]] ssize_t n = ::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    pollfd readable{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(pid, SIGKILL);
            report = "timed out";
            break;
        }
        char buffer[512];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    if (report.rfind("done:", 0) == 0) {
        return report.substr(5);
    }
    return report.empty() ? "died" : report;
}

std::string expect(bool holds, const std::string& what) {
    return holds ? std::string() : what;
}

std::vector<std::string> errorsWith(const testing_support::TestRuntime& test,
                                    const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& e : test.errors()) {
        if (e.find(part) != std::string::npos) {
            out.push_back(e);
        }
    }
    return out;
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The analytics start-up behaviours on one object; the runtime (and its save writer) is made
// before thread starts are refused.
std::string analyticsWithoutAWorker() {
    testing_support::TestRuntime test;
    auto manager = std::make_shared<engine::Object>("AdsManager");
    manager->add<FireBaseCustomScript>();
    manager->add<CrashlyticsInit>();
    auto scene = std::make_unique<runtime::Scene>();
    scene->name = "Fixture";
    scene->addRoot(manager);
    engine::RefuseThreadStarts refused;
    test.rt().start(std::move(scene));
    test.runUntil(0.5);
    const std::string line = "Could not resolve all Firebase dependencies: unknown";
    if (test.errors() != std::vector<std::string>{line, line}) {
        return "expected the failure line once per behaviour, got " +
               std::to_string(test.errors().size()) + " errors";
    }
    if (test.rt().engine().mainThread.pending() != 0) {
        return "a withdrawn check is still pending";
    }
    return expect(test.trace("analytics").empty(), "an event was sent without a check");
}

std::string adCallbacksWithoutAWorker() {
    engine::Engine engine;
    engine.log.setEcho(false);
    engine::RefuseThreadStarts refused;
    sdk::AdCallbackWorker worker(engine.mainThread);
    std::vector<int> ran;
    worker.deliverAt(engine::toMicros(0.5), [&] { ran.push_back(2); });
    worker.deliverAt(0, [&] { ran.push_back(1); });
    engine.mainThread.runDue(0);
    if (ran != std::vector<int>{1}) {
        return "the callback due now did not run alone";
    }
    engine.mainThread.runDue(engine::toMicros(0.5));
    if (ran != std::vector<int>{1, 2}) {
        return "the later callback did not run in its frame";
    }
    return expect(engine.log.errorCount() == 1, "expected one log line for the missing thread");
}

std::string clipsWithoutWorkers() {
    engine::Engine engine;
    engine.log.setEcho(false);
    engine::RefuseThreadStarts refused;
    audio::ClipLibrary library;
    library.preload();
    if (library.ifReady("goat") != nullptr) {
        return "a clip was made ahead without a thread";
    }
    if (library.get("goat").samples != audio::ClipLibrary::synthesise("goat").samples) {
        return "the clip made on demand differs";
    }
    return expect(engine.log.errorCount() == 1, "expected one log line for the missing thread");
}

// A scene whose includes the loader would read ahead, and whose documents it frees on a worker.
std::string sceneLoadWithoutWorkers() {
    fs::path content = testing_support::freshDirectory("threads") / "content";
    write(content / "scenes" / "index.json", R"({"scenes": ["Test"]})");
    write(content / "materials.json", R"({"materials": {}})");
    std::string objects;
    for (int i = 0; i < 6; ++i) {
        std::string name = "Part" + std::to_string(i);
        write(content / "prefabs" / (name + ".json"), R"({"name": ")" + name + R"("})");
        objects += std::string(i ? "," : "") + R"({"include": "prefabs/)" + name + R"(.json"})";
    }
    write(content / "scenes" / "Test.json", R"({"objects": [)" + objects + "]}");
    testing_support::TestRuntime test(content);
    engine::RefuseThreadStarts refused;
    for (int load = 0; load < 2; ++load) {  // the second load waits for the first's disposal
        auto scene = test.rt().loader().load("Test", {});
        for (int i = 0; i < 6; ++i) {
            if (scene->find("Part" + std::to_string(i)) == nullptr) {
                return "object " + std::to_string(i) + " is missing";
            }
        }
    }
    if (std::thread::hardware_concurrency() < 2) {
        return {};  // one processor: no worker was ever asked for
    }
    if (errorsWith(test, "read-ahead").size() != 2) {
        return "expected one line a load for the read-ahead";
    }
    return expect(errorsWith(test, "to free").size() == 2,
                  "expected one line a load for the disposal");
}

}  // namespace

TEST(HardeningThreads, EveryWorkerUserGoesOnWhenItsThreadCannotStart) {
    struct Case {
        const char* name;
        ChildCase body;
    };
    std::vector<Case> cases = {
        {"analytics dependency check", analyticsWithoutAWorker},
        {"ad callback worker", adCallbacksWithoutAWorker},
        {"scene read-ahead and disposal", sceneLoadWithoutWorkers},
        {"sound clips made ahead", clipsWithoutWorkers},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inChild(c.body), "") << c.name;
    }
}

TEST(HardeningThreads, RunningOutOfMemoryWhileReadingIsNotCalledBadContent) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit a small address space";
#else
    // Six megabytes of zeros make some fifty of parsed values: more than the child may have.
    fs::path content = testing_support::freshDirectory("memory") / "content";
    write(content / "scenes" / "index.json", R"({"scenes": ["Big"]})");
    write(content / "materials.json", R"({"materials": {}})");
    write(content / "scenes" / "Big.json", R"({"objects": [{"include": "levels/huge.json"}]})");
    fs::create_directories(content / "levels");
    {
        std::ofstream huge(content / "levels" / "huge.json");
        huge << R"({"name": "Huge", "junk": [0)";
        for (int i = 0; i < 3'000'000; ++i) {
            huge << ",0";
        }
        huge << "]}";
    }
    std::string report = inChild([&]() -> std::string {
        engine::ClassRegistry registry;
        app::registerGameClasses(registry);
        runtime::SceneLoader loader(registry, content);
        std::ifstream status("/proc/self/status");
        long sizeKb = 0;
        for (std::string key; status >> key;) {
            if (key == "VmSize:") {
                status >> sizeKb;
                break;
            }
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(sizeKb + 40 * 1024) * 1024;
        if (sizeKb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            return "could not limit the address space";
        }
        try {
            loader.load("Big", {});
            return "the load succeeded";
        } catch (const engine::OutOfMemory& e) {
            return expect(
                std::string(e.what()) == "out of memory while reading content/levels/huge.json",
                std::string("message: ") + e.what());
        } catch (const runtime::SceneError& e) {
            return std::string("reported as bad content: ") + e.what();
        }
    });
    EXPECT_EQ(report, "");
    fs::remove_all(content.parent_path());
#endif
}
