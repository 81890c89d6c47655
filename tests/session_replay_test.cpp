// Records played back by the game itself: a window session driven by real X input (a pointer
// press on Start, held keys, Esc) replays headless to the same trace, line for line; so does a
// headless campaign with ads; damaged, foreign and oversized records are refused with their
// message and status; and a record becomes a run script where one can say it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/session_record.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::runCommand;

// Opens in binary mode so that byte offsets found in the text match the file. A file that cannot
// be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shell's exit status is the answer: 0 when it can resolve the name. Both output streams are
// discarded to keep the test log quiet.
bool haveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Returned as a std::string so that callers can append arguments with +.
std::string game() {
    return WILDCARGO_BINARY;
}

// Stderr is folded into the output, so callers can look for refusal messages in the result's text.
// The record's path goes into the shell command unquoted and so must hold no spaces; extra is
// split by the shell into separate arguments.
testing_support::CommandResult replay(const fs::path& record, const std::string& extra) {
    return runCommand(game() + " --headless --replay " + record.string() + " " + extra + " 2>&1");
}

// The replay's trace beside the recorded run's; empty when they are the same.
std::string firstDifference(const fs::path& a, const fs::path& b) {
    std::istringstream left(readFile(a)), right(readFile(b));
    std::string l, r;
    for (int line = 1;; ++line) {
        // Both sides are read before either result is tested, which keeps them on the same line
        // number. The loop returns an empty string only when both run out in the same round.
        bool moreLeft = static_cast<bool>(std::getline(left, l));
        bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) {
            return "";
        }
        // Comparing the text alone would miss an extra blank line at the end: for "a\n" against
        // "a\n\n", the second round has l and r both empty, but only the right side still had a
        // line.
        if (l != r || moreLeft != moreRight) {
            return "line " + std::to_string(line) + ":\n  recorded: " + l + "\n  replayed: " + r;
        }
    }
}

TEST(SessionReplay, AHeadlessCampaignWithAdsReplaysToTheSameTrace) {
    fs::path dir = testing_support::freshDirectory("replay-campaign");
    // The recorded run and its replay write separate traces, so that the two can be compared
    // afterwards. The replay is given only the record and a trace path.
    auto run = runCommand(game() + " --headless --autoplay --data-dir " + (dir / "data").string() +
                          " --record " + (dir / "campaign.session").string() + " --trace " +
                          (dir / "recorded.jsonl").string() + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_NE(run.out.find("10000 coins"), std::string::npos) << run.out;
    auto played = replay(dir / "campaign.session", "--trace " + (dir / "replayed.jsonl").string());
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("10000 coins"), std::string::npos) << played.out;
    EXPECT_EQ(firstDifference(dir / "recorded.jsonl", dir / "replayed.jsonl"), "");
    // Equal traces would say nothing about ads if none had run, so the recorded trace must hold at
    // least one ad line.
    EXPECT_NE(readFile(dir / "recorded.jsonl").find("\"ev\":\"adsdk\""), std::string::npos)
        << "the ads were on";
    fs::remove_all(dir);
}

TEST(SessionReplay, DamagedForeignAndOversizedRecordsAreRefused) {
    fs::path dir = testing_support::freshDirectory("replay-refusals");
    fs::path good = dir / "good.session";
    // One short real run supplies the valid record that the table below damages or edits in one
    // place per case.
    auto run = runCommand(game() + " --headless --scene GamePlayed --level 8 --no-ads --until 2" +
                          " --data-dir " + (dir / "data").string() + " --record " + good.string() +
                          " 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = readFile(good);
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string out = text;
        size_t at = out.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // A missing needle fails the test but still returns the unedited text, because replace()
        // at npos would throw and end the test before the other cases ran.
        return at == std::string::npos ? out : out.replace(at, from.size(), to);
    };
    // Ends up on the newline just before the tenth frame line. Each search starts one past the
    // last match, so it cannot find the same line again.
    size_t tenthFrame = 0;
    for (int i = 0; i < 10; ++i) {
        tenthFrame = text.find("\nf ", tenthFrame + 1);
    }
    struct Case {
        const char* name;
        std::string record;  // empty: a sparse file past the cap
        std::string extra;
        int status;
        std::string message;
    };
    // Status 3 goes with records that are damaged or too large. Status 2 goes with intact records
    // that this game or content does not match, and with arguments a replay does not take. The
    // truncated case keeps the newline, the f and the space, so it stops inside the tenth frame
    // line; the corrupted case inserts a whole bad line before it.
    const std::vector<Case> cases = {
        {"truncated", text.substr(0, tenthFrame + 3), "", 3, "truncated"},
        {"corrupted", text.substr(0, tenthFrame + 1) + "f sixteen\n" + text.substr(tenthFrame + 1),
         "", 3, "good.session:"},
        {"other version", edited("version \"wildcargo 1.0.0\"", "version \"wildcargo 0.1\""), "", 2,
         "was recorded by 'wildcargo 0.1'"},
        {"other format", edited("wildcargo-session 1", "wildcargo-session 9"), "", 2,
         "a record of format 9"},
        {"other content", edited("content ", "content 0000"), "", 2,
         "was recorded on other content"},
        {"oversized", "", "", 3, "more than the"},
        {"its own arguments", text, "--level 3", 2, "'--level' cannot be given to a replay"},
    };
    for (const Case& c : cases) {
        std::string folder = c.name;
        // The folder name becomes part of an unquoted shell argument, so "other version" turns
        // into "other-version". The file itself is good.session in each folder, which is the name
        // the messages are checked for.
        std::replace(folder.begin(), folder.end(), ' ', '-');
        fs::path file = dir / folder / "good.session";
        fs::create_directories(file.parent_path());
        if (c.record.empty()) {
            // The temporary stream closes at the end of this statement, so the text is on file
            // before the resize. Growing the file to one byte past the cap fills the rest with
            // zeros.
            std::ofstream(file) << text;
            fs::resize_file(file, runtime::kSessionCapBytes + 1);
        } else {
            std::ofstream(file, std::ios::binary) << c.record;
        }
        auto result = replay(file, c.extra);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.out;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.name << ": " << result.out;
        // Exactly one newline means that the refusal is a single line, with nothing else printed
        // before or after it.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1)
            << c.name << ": one message: " << result.out;
    }
    // The corrupted line is named by its number.
    auto corrupted = replay(dir / "corrupted" / "good.session", "");
    // Counts the newlines up to and including the one before the inserted line, then adds one:
    // with 14 newlines ahead of it, the bad line is number 15.
    int line = static_cast<int>(std::count(text.begin(), text.begin() + tenthFrame + 1, '\n')) + 1;
    EXPECT_NE(corrupted.out.find("good.session:" + std::to_string(line) + ":"), std::string::npos)
        << corrupted.out;
    fs::remove_all(dir);
}

TEST(SessionReplay, ARecordBecomesARunScriptWhereItsFramesKeepTheFixedRate) {
    fs::path dir = testing_support::freshDirectory("replay-script");
    runtime::SessionRecord record;
    // Version and content identity must be those of the game under test, since a replay refuses a
    // record from another version or other content.
    record.header.gameVersion = "wildcargo " WILDCARGO_VERSION;
    record.header.content = runtime::contentIdentity(fs::path(WILDCARGO_SOURCE_DIR) / "content");
    record.header.args = {"--scene", "GamePlayed", "--level", "8", "--no-ads"};
    auto with = [](runtime::SessionInput::Kind kind) {
        runtime::SessionInput in;
        in.kind = kind;
        return in;
    };
    runtime::SessionInput press = with(runtime::SessionInput::Kind::Press);
    press.path = "Canvas/StartBtn";
    runtime::SessionInput gas = with(runtime::SessionInput::Kind::Drive);
    gas.throttle = 1;
    gas.steer = -0.4f;
    gas.engaged = true;
    for (int f = 0; f < 120; ++f) {
        // Lengths repeat as 16666, 16667, 16667, which add up to 50000 us for three frames. Frame
        // 60 therefore starts after 20 such groups, at 1.000000 s, and frame 90 after 30, at
        // 1.500000 s; the script's times below rest on this.
        record.frames.push_back({f % 3 == 0 ? 16666 : 16667, {}});
    }
    record.frames[60].inputs = {press};
    // This frame mixes what a script can say with what it cannot: full throttle becomes a key, the
    // steer of -0.4 is rounded away, and the ad's close press has no script line. The last two
    // must each be reported in the output.
    record.frames[90].inputs = {gas, with(runtime::SessionInput::Kind::AdClose)};
    std::ofstream(dir / "fixed.session") << runtime::formatSessionRecord(record);
    auto run = replay(dir / "fixed.session", "--to-script " + (dir / "out.txt").string());
    EXPECT_EQ(run.status, 0) << run.out;
    std::string script = readFile(dir / "out.txt");
    EXPECT_NE(script.find("at 1.000000 click \"Canvas/StartBtn\"\n"), std::string::npos) << script;
    EXPECT_NE(script.find("at 1.500000 key Up down\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("key Left"), std::string::npos) << "a part-way steer is no key";
    EXPECT_NE(run.out.find("part-way drive input rounded to keys"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("close button is left out"), std::string::npos) << run.out;
    // Stops at 0.1 s, before the first scripted action at 1 s, so this checks that the script is
    // accepted and not what it does.
    auto check = runCommand(game() + " --headless --script " + (dir / "out.txt").string() +
                            " --scene GamePlayed --level 8 --no-ads --until 0.1 2>&1");
    EXPECT_EQ(check.status, 0) << "the script parses: " << check.out;

    // One frame of about double length breaks the fixed rate. The conversion must then fail, name
    // the frame by its index from zero, and leave no script file behind.
    record.frames[30].length = 33333;
    std::ofstream(dir / "varied.session") << runtime::formatSessionRecord(record);
    run = replay(dir / "varied.session", "--to-script " + (dir / "varied.txt").string());
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("frame 30 lasted 33333 us"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir / "varied.txt"));
    fs::remove_all(dir);
}

// A real window under Xvfb: level 9's intro, Start pressed with the pointer, throttle and
// steering keys held, Esc to pause; the window's own trace against its headless replay's, and
// against the replay shown in the window with its pace switched to four times.
TEST(SessionReplay, AWindowSessionWithRealInputReplaysHeadlessToTheSameTrace) {
    // xdotool is needed in either case, to send the input. The display may be the current one or a
    // virtual one started by xvfb-run.
    if (!haveCommand("xdotool") ||
        (std::getenv("DISPLAY") == nullptr && !haveCommand("xvfb-run"))) {
        GTEST_SKIP() << "needs xdotool and an X display or xvfb-run";
    }
    fs::path dir = testing_support::freshDirectory("replay-window");
    // The shell expansion keeps options that are already set and adds the colon only then: a=1
    // becomes a=1:detect_leaks=0, while an unset variable gives just detect_leaks=0.
    std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
    if (std::getenv("DISPLAY") == nullptr) {
        command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    command += std::string("sh ") + WILDCARGO_SOURCE_DIR + "/tests/support/window_session.sh " +
               game() + " " + (dir / "data").string() + " " + (dir / "window.session").string() +
               " " + (dir / "window.jsonl").string() + " 2>&1";
    auto run = runCommand(command);
    // Checked before the exit status, so that a machine where the game falls back to headless
    // skips the test instead of failing it.
    if (run.out.find("running headless") != std::string::npos) {
        GTEST_SKIP() << "no window could be opened here: " << run.out;
    }
    ASSERT_EQ(run.status, 0) << run.out;
    std::string record = readFile(dir / "window.session");
    EXPECT_NE(record.find("mode window\n"), std::string::npos);
    EXPECT_NE(record.find("p \"Canvas/StartBtn\"\n"), std::string::npos) << "the pointer press";
    // Throttle 1 and steer -1 must stand in the same drive line, which shows that both keys were
    // down together.
    EXPECT_NE(record.find("d 1 0 -1 0 1\n"), std::string::npos) << "throttle and steering held";
    EXPECT_NE(record.find("p \"Canvas/Pause\"\n"), std::string::npos) << "Esc pressed pause";

    auto played = replay(dir / "window.session", "--trace " + (dir / "replayed.jsonl").string());
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(firstDifference(dir / "window.jsonl", dir / "replayed.jsonl"), "");

    // Shown in the window, switched to four times the pace a little way in: the same trace.
    std::string shown = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
    if (std::getenv("DISPLAY") == nullptr) {
        shown += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    // The inner shell starts the game in the background, waits for its window to appear, then
    // focuses it and sends the key. The single quotes leave $!, $p and $w to that inner shell.
    // Ending with wait makes the game's exit status the command's own, which the assertion below
    // relies on.
    shown += "sh -c 'SDL_AUDIODRIVER=dummy " + game() + " --replay " +
             (dir / "window.session").string() + " --trace " + (dir / "shown.jsonl").string() +
             " & p=$!; w=$(xdotool search --sync --pid $p | head -n 1); sleep 2;"
             " xdotool windowfocus --sync $w; xdotool key f; wait $p' 2>&1";
    auto watched = runCommand(shown);
    ASSERT_EQ(watched.status, 0) << watched.out;
    EXPECT_EQ(firstDifference(dir / "window.jsonl", dir / "shown.jsonl"), "");
    fs::remove_all(dir);
}

// A run stopped by SIGTERM quits in the frame that saw the signal; the record keeps that quit,
// so the replay ends with the same quit line in the same frame.
TEST(SessionReplay, ARunStoppedByASignalReplaysToTheSameQuit) {
    fs::path dir = testing_support::freshDirectory("replay-signal");
    const fs::path record = dir / "run.session";
    const fs::path trace = dir / "run.jsonl";
    // The time limit is set far out so that the signal ends the run first. wait hands back the
    // game's own status: 0 shows that it handled SIGTERM and exited normally, where a process
    // killed by the signal would give 143 (128 + 15).
    auto run = runCommand("(" + game() + " --headless --scene GamePlayed --level 0 --until 100000" +
                          " --data-dir " + (dir / "data").string() + " --record " +
                          record.string() + " --trace " + trace.string() +
                          " >/dev/null 2>&1 & pid=$!; sleep 1; kill -TERM $pid; wait $pid)");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string recorded = readFile(trace);
    // Without a quit line in the recorded trace, the comparison below could match without showing
    // that the quit was replayed.
    ASSERT_NE(recorded.find("\"ev\":\"quit\""), std::string::npos) << "the signal quits the run";
    auto replayed = replay(record, " --trace " + (dir / "replay.jsonl").string());
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(firstDifference(dir / "replay.jsonl", trace), "");
    fs::remove_all(dir);
}

}  // namespace
