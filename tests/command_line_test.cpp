// The game binary's command line: flags, run scripts, the trace on standard output and the
// documented exit statuses.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/command_line.hpp"
#include "support/test_runtime.hpp"

namespace {

using RunResult = testing_support::CommandResult;

// Runs the fixture game (it knows the fixture behaviours) on the fixture content.
RunResult runGame(const std::string& args) {
    // A fresh data directory for each run keeps saved preferences from carrying over between
    // cases.
    auto data = testing_support::freshDirectory("cli");
    // The arguments are pasted in unquoted, so the shell splits and expands them; cases rely on
    // that to pass '' as an empty argument. Error output is merged into the result because tests
    // look for messages there.
    std::string command = "WILDCARGO_CONTENT=" + testing_support::fixtureContent().string() + " " +
                          WILDCARGO_FIXTURE_BINARY + " --headless --data-dir " + data.string() +
                          " " + args + " 2>&1";
    RunResult result = testing_support::runCommand(command);
    std::filesystem::remove_all(data);
    return result;
}

// The stream is a temporary that closes at the end of its statement, so the script is fully on
// disk before the path is handed out.
std::string writeScript(const std::string& text) {
    auto path = testing_support::scratchFile("run.txt");
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST(CommandLine, FixtureSequenceShowsItsActivationsOnTheTrace) {
    RunResult run = runGame("--scene Probe --until 5 --trace -");
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<double> times;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Error output is mixed in with the trace here, so anything that does not look like a JSON
        // object is skipped before parsing.
        if (line.empty() || line[0] != '{') {
            continue;
        }
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "active" && j["ref"] == "SequenceProbe.target") {
            times.push_back(j["t"].get<double>());
        }
    }
    // Comparing doubles exactly works because 1.5, 3.5 and 3.75 all have exact binary forms. The
    // whole list is compared, so an extra activation fails too.
    EXPECT_EQ(times, (std::vector<double>{1.5, 3.5, 3.75}));
}

TEST(CommandLine, ExitStatusesNameTheProblem) {
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* message;
    };
    std::string badScript = writeScript("at 1 call SequenceProbe.Count\n+1 clik Canvas/Go\n");
    // Quits at one second, well before the --until 100 it is run with.
    std::string goodScript = writeScript("at 0.5 click Canvas/Go\nat 1 quit\n");
    // Status 2 covers bad arguments and scripts, 3 a scene that cannot be loaded, 0 a normal end.
    // The empty message in the last case is found in any output, so only the status counts there.
    const Case cases[] = {
        {"unknown flag", "--bogus", 2, "unknown argument '--bogus'"},
        {"missing value", "--scene", 2, "--scene: expected a value"},
        {"bad number", "--fps zero", 2, "--fps: expected frames per second"},
        {"bad script line", "--scene Probe --script " + badScript, 2,
         "run.txt:2: unknown command 'clik'"},
        {"missing script", "--script /nonexistent/run.txt", 2, "/nonexistent/run.txt: cannot read"},
        {"malformed scene", "--scene Malformed", 3, "Malformed.json#/objects/0/parts/0/kind"},
        {"unknown scene", "--scene Nowhere", 3, "a scene named \"Nowhere\""},
        {"script runs to quit", "--scene Probe --script " + goodScript + " --until 100", 0, ""},
    };
    for (const Case& c : cases) {
        RunResult run = runGame(c.args);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
    }
}

// The trace opens before the preferences are read, so a corrupt file found at start-up is on it.
TEST(CommandLine, ACorruptPreferenceFileAtStartUpIsOnTheTrace) {
    auto data = testing_support::freshDirectory("cli-prefs");
    std::ofstream(data / "prefs.json") << "{ not json";
    // Ends at time 0, so the error must come from start-up. Error output is dropped here, so a
    // message that reached only that stream would not satisfy the test.
    std::string command = "WILDCARGO_CONTENT=" + testing_support::fixtureContent().string() + " " +
                          WILDCARGO_FIXTURE_BINARY + " --headless --data-dir " + data.string() +
                          " --scene Probe --until 0 --trace - 2>/dev/null";
    RunResult run = testing_support::runCommand(command);
    std::filesystem::remove_all(data);
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    bool found = false;
    while (std::getline(lines, line) && !found) {
        // With exceptions off, a line that is not JSON gives a discarded value. That is not an
        // object, so the next check turns it down before any key is read.
        auto j = nlohmann::json::parse(line, nullptr, false);
        // The order of the tests matters: "level" and "text" are read only once the line is known
        // to be a log event.
        found = j.is_object() && j["ev"] == "log" && j["level"] == "error" &&
                j["text"].get<std::string>().find("prefs.json") != std::string::npos;
    }
    EXPECT_TRUE(found) << run.out;
}

// Hostile values: each is refused before the run starts (or, for the trace, ends it) with a
// message naming the flag or file.
TEST(CommandLine, HostileArgumentsEndTheRunWithAMessage) {
    struct Case {
        const char* name;
        std::string args;
        const char* message;
    };
    // The shell turns '' into an empty argument and the printf call into a real escape byte, octal
    // 033, echoed as \x1B. /dev/zero never ends, so it has to be refused as not being a regular
    // file. /dev/full can be opened but fails on writing, so that case gets past the arguments and
    // must still end with status 2.
    const Case cases[] = {
        {"huge until", "--scene Probe --until 1e13", "--until: expected a number of seconds"},
        {"until past the limit", "--scene Probe --until 10000000.5", "from 0 to 10000000"},
        {"script time past the limit", "--scene Probe --script " + writeScript("at 10000001 quit"),
         "run.txt:1: time '10000001' is too large"},
        {"empty data dir", "--data-dir ''", "--data-dir: expected a directory"},
        {"empty script", "--script ''", "--script: expected a file, got an empty name"},
        {"empty trace", "--trace ''", "--trace: expected a file or -, got an empty name"},
        {"empty ads config", "--ads-config ''", "--ads-config: expected a file, got an empty"},
        {"empty scene", "--scene ''", "--scene: expected a scene name, got an empty name"},
        {"empty screenshot", "--screenshot ''", "--screenshot: expected a file, got an empty"},
        {"control bytes echoed escaped", "$(printf -- '--sc\\033ne')",
         "unknown argument '--sc\\x1Bne'"},
        {"device as script", "--script /dev/zero", "/dev/zero: cannot read (not a regular file)"},
        {"full trace device", "--scene Probe --until 1 --trace /dev/full",
         "--trace: /dev/full: cannot write the trace"},
    };
    for (const Case& c : cases) {
        RunResult run = runGame(c.args);
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
    }
}

// --until takes plain decimal seconds up to the run limit, nothing that merely parses as a double.
TEST(CommandLine, UntilIsPlainDecimalSeconds) {
    // Includes both ends of the allowed range, 0 and 10000000.
    for (const char* ok : {"0", "12.5", "10000000", "0.000001"}) {
        EXPECT_NO_THROW(app::parseCommandLine({"--until", ok})) << ok;
    }
    // A 1 with 400 zeros is written in plain digits but is far above the largest double, about
    // 1.8e308, so it must be refused rather than become infinity.
    std::string overflowing = "1" + std::string(400, '0');
    EXPECT_THROW(app::parseCommandLine({"--until", overflowing}), app::UsageError);
    // Covers exponents, hex, named values, signs, spaces and a point without digits on both sides;
    // 10000000.01 is well formed but just over the limit.
    for (const char* bad : {"", "1e3", "0x10", "inf", "nan", "+1", "-0", " 1", "1 ", "1.", ".5",
                            "10000000.01", "3e12"}) {
        EXPECT_THROW(app::parseCommandLine({"--until", bad}), app::UsageError) << bad;
    }
}

TEST(CommandLine, ParsesEveryFlag) {
    // The lone "-" after --trace must be taken as its value, not as another flag.
    app::Options o = app::parseCommandLine(
        {"--headless", "--script",     "s.txt",        "--trace",      "-",
         "--until",    "12.5",         "--scene",      "GamePlayed",   "--level",
         "3",          "--no-ads",     "--data-dir",   "/tmp/d",       "--memory",
         "900",        "--offline",    "--fps",        "30",           "--seed",
         "7",          "--autoplay",   "--ads-config", "a.json",       "--analytics-status",
         "missing",    "--screenshot", "shot.png",     "--frame-stats"});
    EXPECT_TRUE(o.headless && o.noAds && o.offline && o.autoplay && o.frameStats);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.until, 12.5);
    EXPECT_EQ(o.scene, "GamePlayed");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.memoryMB, 900);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.adsConfig, "a.json");
    EXPECT_EQ(o.analyticsStatus, "missing");
    EXPECT_EQ(o.screenshot, "shot.png");
    // The value "-1" is refused as a negative time, and "2x" below must not be read as 2 with the
    // rest ignored.
    EXPECT_THROW(app::parseCommandLine({"--until", "-1"}), app::UsageError);
    EXPECT_THROW(app::parseCommandLine({"--level", "2x"}), app::UsageError);
}
