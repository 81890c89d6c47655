// The analytics start-up and the crash reporter: the start event with the service available, the
// one error line per behaviour without it, the continuation off the main thread, caught
// exceptions reported as non-fatal then fatal, and real crashes leaving a report.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analytics/crashlytics_init.hpp"
#include "analytics/fire_base_custom_script.hpp"
#include "engine/engine.hpp"
#include "engine/sdk/analytics_sdk.hpp"
#include "engine/sdk/crash_reporter.hpp"
#include "engine/services/file_writing.hpp"
#include "runtime/scene.hpp"
#include "sdk/analytics_service.hpp"
#include "sdk/crash_reports.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Throws from update every frame while `always` is set, a message of its own each frame when
// `distinct` is also set.
class EveryFrameThrower : public engine::Behaviour {
  public:
    // The counter advances only in distinct mode, giving "broken 1", "broken 2" and so on.
    // Otherwise the text stays "broken", so successive throws look identical to the reporter.
    void update() override {
        if (always) {
            throw std::runtime_error(distinct ? "broken " + std::to_string(++frames) : "broken");
        }
    }
    // Off by default, so a test can add the behaviour and choose its mode before the first throw.
    bool always = false;
    bool distinct = false;
    int frames = 0;
};

// Throws from update while `fail` is set.
class Thrower : public engine::Behaviour {
  public:
    // The flag is cleared before the throw, because nothing after the throw would run. Setting it
    // once therefore gives exactly one exception, and a test that wants another must set it again.
    void update() override {
        if (fail) {
            fail = false;
            throw std::runtime_error("broken on purpose");
        }
    }
    bool fail = false;
};

// The object's path, the operation and the exception's text.
bool namesTheThrow(const std::string& where) {
    // The text between the "Other:" prefix and this tail is not checked. The size comparison has
    // to come before the compare, since a shorter string would make the unsigned subtraction wrap
    // around.
    const std::string tail = ".update: broken on purpose";
    return where.rfind("Other:", 0) == 0 && where.size() > tail.size() &&
           where.compare(where.size() - tail.size(), tail.size(), tail) == 0;
}

// Member order matters here: thrower is initialised from other, so it must be declared after it.
// It is a plain pointer to a behaviour that the object owns.
struct AnalyticsRun {
    testing_support::TestRuntime test;
    std::shared_ptr<engine::Object> manager = std::make_shared<engine::Object>("AdsManager");
    std::shared_ptr<engine::Object> other = std::make_shared<engine::Object>("Other");
    Thrower* thrower = &other->add<Thrower>();

    // The behaviours are attached and the status is set before the scene starts, so the start-up
    // already meets the chosen status. The cast to a reference throws std::bad_cast if the
    // engine's analytics is of another type.
    explicit AnalyticsRun(engine::DependencyStatus status = engine::DependencyStatus::Available) {
        manager->add<FireBaseCustomScript>();
        manager->add<CrashlyticsInit>();
        dynamic_cast<sdk::AnalyticsService&>(*test.rt().engine().analytics).setStatus(status);
        auto scene = std::make_unique<runtime::Scene>();
        scene->name = "Fixture";
        scene->addRoot(manager);
        scene->addRoot(other);
        test.rt().start(std::move(scene));
    }

    // Filters the log trace by level first and then keeps the texts, repeated ones included, so
    // tests can count how often a message was logged.
    std::vector<std::string> logTexts(const std::string& level) const {
        return testing_support::fieldOf<std::string>(
            testing_support::where(test.trace("log"), "level", level), "text");
    }
    // A file that does not exist gives an empty list, while a line that is not valid JSON throws
    // and fails the test.
    std::vector<json> fileLines(const fs::path& path) const {
        std::vector<json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            out.push_back(json::parse(line));
        }
        return out;
    }
    // Takes the first line of each file in the crashes directory. An empty file makes at(0) throw,
    // and a missing directory makes the iterator throw. Directory order is unspecified, so callers
    // must not rely on which report comes first.
    std::vector<json> crashReports() const {
        std::vector<json> out;
        for (const auto& entry : fs::directory_iterator(test.dataDir() / "crashes")) {
            out.push_back(fileLines(entry.path()).at(0));
        }
        return out;
    }
    bool fatal() { return test.rt().engine().crashReporter->reportsUncaughtExceptionsAsFatal(); }
};

}  // namespace

TEST(AnalyticsStartUp, AvailableSendsOneStartEventAndMakesCrashesFatal) {
    AnalyticsRun run;
    run.test.runUntil(0.5);
    EXPECT_EQ(run.logTexts("info"), std::vector<std::string>{"Dependicies Found"});
    EXPECT_TRUE(run.logTexts("error").empty());
    auto events = run.test.trace("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Game_Started");
    auto lines = run.fileLines(run.test.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Game_Started");
    // An event without parameters is still written with an empty object, so a reader of the file
    // can count on the key being there.
    EXPECT_EQ(lines[0]["params"], json::object());
    EXPECT_TRUE(run.fatal());
}

TEST(AnalyticsStartUp, UnavailableLogsOneErrorPerBehaviourNamingTheStatus) {
    for (auto status :
         {engine::DependencyStatus::Missing, engine::DependencyStatus::NoPermission}) {
        AnalyticsRun run(status);
        run.test.runUntil(0.5);
        const std::string line = std::string("Could not resolve all Firebase dependencies: ") +
                                 engine::dependencyStatusName(status);
        // Both behaviours in the fixture check the service on their own, so the same line is
        // expected twice.
        EXPECT_EQ(run.logTexts("error"), (std::vector<std::string>{line, line}));
        EXPECT_TRUE(run.logTexts("info").empty());
        EXPECT_TRUE(run.test.trace("analytics").empty());
        EXPECT_FALSE(fs::exists(run.test.dataDir() / "analytics.jsonl"));
        EXPECT_FALSE(run.fatal());
    }
}

TEST(AnalyticsService, TheContinuationRunsOnAWorkerWhenTheFrameLoopReachesIt) {
    engine::Engine engine;
    engine.log.setEcho(false);
    fs::path dir = testing_support::freshDirectory("analytics");
    sdk::AnalyticsService service(dir, engine::DependencyStatus::Available, engine.mainThread,
                                  engine.clock);
    // Atomic because the worker writes it while this thread reads it. The plain ranOn is written
    // before it and read here only after runDue has returned.
    std::atomic<bool> ran = false;
    std::thread::id ranOn;
    service.checkAndFixDependencies([&](engine::DependencyStatus status) {
        ranOn = std::this_thread::get_id();
        EXPECT_EQ(status, engine::DependencyStatus::Available);
        service.logEvent("Game_Started");
        ran = true;
    });
    // Gives a continuation that was wrongly started at once the time to show itself before the
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran) << "ran before the frame loop reached it";
    // The flag is checked straight after this call with no further wait, so the test relies on
    // runDue returning only once the worker has finished the continuation.
    engine.mainThread.runDue(engine.clock.now());
    EXPECT_TRUE(ran);
    // A thread id that was never assigned would differ too, so this check means something only
    // together with the one on ran above.
    EXPECT_NE(ranOn, std::this_thread::get_id());
    std::ifstream in(service.eventsFile());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(json::parse(line)["name"], "Game_Started");
    fs::remove_all(dir);
}

TEST(CrashReporter, AnEscapedExceptionIsNonFatalUntilTheSettingSaysFatal) {
    // With this status no start event is sent either, so each line in the analytics trace is a
    // crash line and can be read for its "crash" field.
    AnalyticsRun run(engine::DependencyStatus::Missing);  // the setting stays off
    run.thrower->fail = true;
    run.test.runUntil(0.1);
    run.test.rt().engine().crashReporter->setReportUncaughtExceptionsAsFatal(true);
    run.thrower->fail = true;
    run.test.runUntil(0.2);
    std::vector<bool> fatal;
    for (const json& line : run.test.trace("analytics")) {
        EXPECT_TRUE(namesTheThrow(line["crash"])) << line["crash"];
        fatal.push_back(line["fatal"]);
    }
    // The order counts: the first throw came before the setting was switched on, the second after
    // it.
    EXPECT_EQ(fatal, (std::vector<bool>{false, true}));
    auto reports = run.crashReports();
    // Both throws have the same place and text, yet two files are expected: a fatal report is not
    // folded into the earlier non-fatal one.
    ASSERT_EQ(reports.size(), 2u);
    for (const json& report : reports) {
        EXPECT_EQ(report["kind"], "exception");
        EXPECT_TRUE(namesTheThrow(report["message"])) << report["message"];
    }
}

// Events that cannot be written are dropped with one line naming the file, not one per event, and
// never land anywhere a link points.
TEST(AnalyticsService, AnEventsFileThatCannotBeWrittenIsSaidOnce) {
    // Each case's plant puts an obstacle where the events file belongs, and error is a fragment
    // that the single log line must contain.
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& victim)> plant;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a directory", [](const fs::path& f, const fs::path&) { fs::create_directory(f); },
         "a directory"},
        {"a link to another file",
         [](const fs::path& f, const fs::path& victim) { fs::create_symlink(victim, f); },
         "symbolic link"},
        {"a link to nowhere",
         [](const fs::path& f, const fs::path& victim) {
             // The target does not exist, so a write that followed the link would create it. The
             // check for "nowhere" at the end of the loop catches that.
             fs::create_symlink(victim.parent_path() / "nowhere", f);
         },
         "symbolic link"},
        {"a full disk",
         [](const fs::path&, const fs::path&) {
             // The fault ignores the path and so hits every write that consults it, until the test
             // clears it after the service is gone.
             engine::setWriteFaultForTesting([](const fs::path&) { return ENOSPC; });
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        AnalyticsRun run;
        fs::path dir = testing_support::freshDirectory("events");
        fs::path victim = dir / "victim.txt";
        std::ofstream(victim) << "precious";
        fs::create_directory(dir / "data");
        c.plant(dir / "data" / "analytics.jsonl", victim);
        // The run has a service and a log of its own, so only the growth from here on is counted.
        const size_t before = run.logTexts("error").size();
        {
            // The service lives in an inner scope so that it is destroyed while the obstacle or
            // fault is still in place. Anything it wrote on the way out would meet the same
            // failure.
            sdk::AnalyticsService service(dir / "data", engine::DependencyStatus::Available,
                                          run.test.rt().engine().mainThread,
                                          run.test.rt().engine().clock);
            // Five failing events against one expected line show that the message is not repeated
            // for each event.
            for (int i = 0; i < 5; ++i) {
                service.logEvent("Level_Started");
            }
        }
        // The fault is set globally, so leaving it in place would reach the following cases and
        // tests.
        engine::setWriteFaultForTesting(nullptr);
        std::vector<std::string> errors = run.logTexts("error");
        ASSERT_EQ(errors.size(), before + 1) << c.name;
        EXPECT_NE(errors.back().find((dir / "data" / "analytics.jsonl").string()),
                  std::string::npos)
            << errors.back();
        EXPECT_NE(errors.back().find(c.error), std::string::npos) << errors.back();
        std::string kept;
        // The victim was written without a newline, so text appended to it would lengthen this
        // first line and a truncated file would leave it empty. Either way the comparison fails.
        std::getline(std::ifstream(victim) >> std::ws, kept);
        EXPECT_EQ(kept, "precious") << c.name;
        EXPECT_FALSE(fs::exists(dir / "nowhere")) << c.name;
        fs::remove_all(dir);
    }
}

// A behaviour that throws every frame leaves one report that counts, not one a frame; and so many
// different throws stop at the cap with one line saying so.
TEST(CrashReporter, ReportsAreOnePerPlaceAndMessageAndCappedPerLaunch) {
    struct Case {
        const char* name;
        bool distinct;
        size_t files;
        size_t droppedLines;
    };
    for (const Case& c :
         {Case{"the same throw", false, 1, 0},
          Case{"a new message each frame", true, sdk::CrashReports::kMaxReports, 1}}) {
        std::vector<json> reports;
        size_t traced = 0;
        size_t dropped = 0;
        {
            AnalyticsRun run(engine::DependencyStatus::Missing);
            auto& thrower = run.other->add<EveryFrameThrower>();
            thrower.always = true;
            thrower.distinct = c.distinct;
            run.test.runUntil(2);
            // The trace gets a line for each throw even when no new file is written, which makes
            // it the true count to compare the reports with.
            traced = run.test.trace("analytics").size();
            for (const std::string& line : run.logTexts("error")) {
                dropped += line.find("further reports are dropped") != std::string::npos;
            }
            reports = run.crashReports();
        }
        // More than 100 throws in two game seconds prove that the behaviour kept being updated
        // after its first exception.
        EXPECT_GT(traced, 100u) << c.name;
        EXPECT_EQ(reports.size(), c.files) << c.name;
        EXPECT_EQ(dropped, c.droppedLines) << c.name;
        if (!c.distinct && !reports.empty()) {
            // Rewritten as the count doubles, so it lags by less than half while running.
            std::uint64_t count = reports[0]["count"];
            // With 120 throws and a last rewrite at 64, 64 is not above 120 and 128 is, so the
            // check holds. A count stuck at 1 would fail, since 2 is not above 120.
            EXPECT_TRUE(count <= traced && 2 * count > traced) << count << " of " << traced;
        }
    }
}

// A child process crashes for real; the parent finds the one report it left.
TEST(CrashReporter, ARealCrashLeavesOneReportBeforeTheProcessDies) {
    struct Crash {
        const char* kind;
        const char* message;
        int signal;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*crash)();
    };
    const Crash crashes[] = {
        {"signal", "SIGSEGV", SIGSEGV, [] { raise(SIGSEGV); }},
        {"uncaught_exception", "nobody caught this", SIGABRT,
         [] { throw std::runtime_error("nobody caught this"); }},
    };
    for (const Crash& c : crashes) {
        fs::path dir = testing_support::freshDirectory("crash");
        engine::GameClock clock;
        // The clock is moved before the fork, so the child inherits 2.5 seconds of game time and
        // its report can be told from one stamped with zero.
        clock.advance(engine::toMicros(2.5));
        sdk::CrashReports reports(dir, clock);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Installed in the child only, so the test process keeps its own signal and terminate
            // handling.
            reports.installCrashHandlers();
            // The crash happens on a second thread because an exception leaving a thread's
            // function ends in std::terminate. On the test's own thread the framework could catch
            // it first. It also shows that the handlers work off the main thread.
            std::thread([&] { c.crash(); }).join();
            // Reached only if the crash did not kill the child. Without it the child would go on
            // running the rest of the tests, and the normal exit makes the parent's signal check
            // fail.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << c.kind;
        // The signal number is meaningful only for a process that a signal ended, hence the guard.
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.kind;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir / "crashes")) {
            files.push_back(entry.path());
        }
        ASSERT_EQ(files.size(), 1u) << c.kind;
        std::ifstream in(files[0]);
        // The whole file is parsed as one document, so a second report appended to it would throw
        // here.
        json report = json::parse(in);
        EXPECT_EQ(report["kind"], c.kind);
        EXPECT_EQ(report["message"], c.message);
        EXPECT_EQ(report["fatal"], true);
        // Game seconds, as in every other report; the wall clock has a field of its own.
        EXPECT_EQ(report["time"], 2.5);
        EXPECT_TRUE(report["wall_time"].is_number_unsigned());
        fs::remove_all(dir);
    }
}

// The game itself: one start event per launch, the flag's failure statuses, and a refused name.
TEST(AnalyticsCommandLine, TheStatusFlagDecidesWhatTheLaunchSends) {
    struct Launch {
        std::string flag;
        int exit;
        size_t events;
        size_t errors;
    };
    // Status names are case-sensitive: "outdated" runs normally and logs one error for each of the
    // two behaviours, while "Outdated" is refused with exit code 2 before any event or error line.
    const Launch launches[] = {
        {"", 0, 1, 0},
        {"--analytics-status outdated", 0, 0, 2},
        {"--analytics-status Outdated", 2, 0, 0},
    };
    for (const Launch& l : launches) {
        fs::path dir = testing_support::freshDirectory("launch");
        // The trace goes to standard output, where the command's result captures it, and standard
        // error is discarded.
        auto result = testing_support::runCommand(
            std::string(WILDCARGO_BINARY) + " --headless --until 11 --data-dir " + dir.string() +
            " " + l.flag + " --trace - 2>/dev/null");
        EXPECT_EQ(result.status, l.exit) << l.flag;
        size_t events = 0, errors = 0;
        std::istringstream lines(result.out);
        for (std::string text; std::getline(lines, text);) {
            // With exceptions turned off, a line that is not JSON comes back as discarded and is
            // skipped, so other output mixed into the trace does no harm.
            json line = json::parse(text, nullptr, false);
            if (line.is_discarded()) {
                continue;
            }
            events += line["ev"] == "analytics" ? 1 : 0;
            errors +=
                line["ev"] == "log" &&
                        line["text"] == "Could not resolve all Firebase dependencies: outdated"
                    ? 1
                    : 0;
        }
        EXPECT_EQ(events, l.events) << l.flag;
        EXPECT_EQ(errors, l.errors) << l.flag;
        // The events file must exist exactly when an event was sent, so a failed or refused launch
        // leaves not even an empty one.
        EXPECT_EQ(fs::exists(dir / "analytics.jsonl"), l.events > 0) << l.flag;
        fs::remove_all(dir);
    }
}
