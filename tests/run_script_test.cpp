/*
 * Checks the run script parser, which turns text lines into timed ScriptCommand values or throws a
 * ScriptError naming the file and line. Small builders make the expected command for each kind,
 * and tables of source lines are parsed and compared with them. Failing lines go through errorOf,
 * which turns the exception into text so that the position and wording can be matched. The last
 * groups write real files to a directory of their own and check what loading adds: the path in
 * messages, the kinds of file refused and the size cap.
 */
#include "runtime/run_script.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using runtime::RunScript;
using runtime::ScriptCommand;
using runtime::ScriptError;
using Kind = ScriptCommand::Kind;

// Spells out the fields of a command for failure messages, where a bare "not equal" would not say
// which field differs. The kind appears as its enum number.
std::string describe(const ScriptCommand& c) {
    std::ostringstream os;
    os << "{kind " << static_cast<int>(c.kind) << ", line " << c.line << ", at " << c.atMicros
       << ", target '" << c.target << "', operation '" << c.operation << "', argument ";
    // The empty case is tested first because the branches after it dereference the optional.
    if (!c.argument) {
        os << "none";
    } else if (const int* n = std::get_if<int>(&*c.argument)) {
        os << *n;
    } else {
        // The argument holds either an int or a string, so once the int is ruled out std::get
        // cannot throw.
        os << '"' << std::get<std::string>(*c.argument) << '"';
    }
    os << ", text '" << c.text << "'" << (c.quotedText ? " (quoted)" : "") << ", on " << c.on
       << ", number " << c.number << "}";
    return os.str();
}

// Base of the other builders. The line is 1 because each well-formed case is a one-line script;
// fields that a builder does not set keep the struct's defaults, including the time.
ScriptCommand make(Kind kind) {
    ScriptCommand c;
    c.kind = kind;
    c.line = 1;
    return c;
}

// The argument keeps three cases apart: none at all, an integer, and text. An empty string is
// still an argument, so `call A.b ""` differs from `call A.b`.
ScriptCommand call(std::string cls, std::string op,
                   std::optional<std::variant<int, std::string>> arg = std::nullopt) {
    ScriptCommand c = make(Kind::Call);
    c.target = std::move(cls);
    c.operation = std::move(op);
    c.argument = std::move(arg);
    return c;
}

// Serves the commands that name an object or tag, and key and adsim build on it. Only type and
// adsim fill in the text.
ScriptCommand withTarget(Kind kind, std::string target, std::string text = "") {
    ScriptCommand c = make(kind);
    c.target = std::move(target);
    c.text = std::move(text);
    return c;
}

ScriptCommand toggle(Kind kind, bool on) {
    ScriptCommand c = make(kind);
    c.on = on;
    return c;
}

// The key name goes in target and the direction in on, true for down.
ScriptCommand key(std::string name, bool down) {
    ScriptCommand c = withTarget(Kind::Key, std::move(name));
    c.on = down;
    return c;
}

ScriptCommand memory(int mb) {
    ScriptCommand c = make(Kind::Memory);
    c.number = mb;
    return c;
}

// The quoted flag records how the value was written, so a bare null can be told from the text
// "null" although both arrive as the same characters.
ScriptCommand adsim(std::string key, std::string value, bool quoted) {
    ScriptCommand c = withTarget(Kind::AdSim, std::move(key), std::move(value));
    c.quotedText = quoted;
    return c;
}

// Returns the message of the ScriptError, or a marker that matches none of the expected messages,
// so a line wrongly accepted fails its test. Any other exception passes through and fails the test
// by itself.
std::string errorOf(std::string_view source) {
    try {
        RunScript::parse(source, "run.txt");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(RunScriptParse, WellFormedLines) {
    struct Case {
        std::string line;
        ScriptCommand expected;
    };
    // The table covers the edges of each form: both ends of the int range, an explicit plus sign
    // that leaves 7 as 7, escaped quotes and backslashes, empty quoted text, and a # that starts a
    // comment outside quotes but is plain text inside them.
    const Case cases[] = {
        {"call Garage.open", call("Garage", "open")},
        {"call _Game2.set_level_3 42", call("_Game2", "set_level_3", 42)},
        {"call A.b -7", call("A", "b", -7)},
        {"call A.b +7", call("A", "b", 7)},
        {"call A.b 2147483647", call("A", "b", 2147483647)},
        {"call A.b -2147483648", call("A", "b", INT32_MIN)},
        // A quoted number stays text: the callee decides what to make of it.
        {"call A.b \"42\"", call("A", "b", std::string("42"))},
        {"call A.b \"\"", call("A", "b", std::string())},
        {R"(call Ui.say "she said \"go\" \\ twice")",
         call("Ui", "say", std::string(R"(she said "go" \ twice)"))},
        {"click Canvas/pausepnl/Resume", withTarget(Kind::Click, "Canvas/pausepnl/Resume")},
        {"click \"Canvas/Main Menu/Play\"", withTarget(Kind::Click, "Canvas/Main Menu/Play")},
        {"type Canvas/Name \"Big Truck\"", withTarget(Kind::Type, "Canvas/Name", "Big Truck")},
        {"type \"Canvas/Name Field\" \"\"", withTarget(Kind::Type, "Canvas/Name Field", "")},
        {"type Canvas/Name \"#1 \\\"fan\\\"\"",
         withTarget(Kind::Type, "Canvas/Name", "#1 \"fan\"")},
        {"contact Finish", withTarget(Kind::Contact, "Finish")},
        {"contact \"Goat Form Door\"", withTarget(Kind::Contact, "Goat Form Door")},
        {"network on", toggle(Kind::Network, true)},
        {"network off", toggle(Kind::Network, false)},
        {"autopilot on", toggle(Kind::Autopilot, true)},
        {"autopilot off", toggle(Kind::Autopilot, false)},
        {"memory 0", memory(0)},
        {"memory 512", memory(512)},
        {"background", make(Kind::Background)},
        {"foreground", make(Kind::Foreground)},
        {"quit", make(Kind::Quit)},
        {"adsim simulator.fill.interstitial null",
         adsim("simulator.fill.interstitial", "null", false)},
        {"adsim consent.answer true", adsim("consent.answer", "true", false)},
        {"adsim simulator.delay 2.5", adsim("simulator.delay", "2.5", false)},
        {"adsim consent.answer \"not now\"", adsim("consent.answer", "not now", true)},
        {"adsim consent.answer \"\"", adsim("consent.answer", "", true)},
        {"key Up down", key("Up", true)},
        {"key escape up", key("escape", false)},  // SDL takes key names in any case
        {"key \"Left Shift\" down", key("Left Shift", true)},
        {"hold Canvas/DriveControls/Pedals/Accelerator",
         withTarget(Kind::Hold, "Canvas/DriveControls/Pedals/Accelerator")},
        {"release \"Canvas/Drive Controls/GAS\"",
         withTarget(Kind::Release, "Canvas/Drive Controls/GAS")},
        // Layout: tabs, trailing comments, CRLF endings, '#' inside and right after quotes.
        {"\t click \t A/B   # back to menu", withTarget(Kind::Click, "A/B")},
        {"click A/B#no space needed", withTarget(Kind::Click, "A/B")},
        {"contact \"Door # 3\"# real comment", withTarget(Kind::Contact, "Door # 3")},
        {"quit\r", make(Kind::Quit)},
        {"\xEF\xBB\xBFquit", make(Kind::Quit)},  // byte-order mark from some editors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RunScript script = RunScript::parse(c.line, "run.txt");
        // A wrong count stops the test before commands[0] is read.
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_TRUE(script.commands[0] == c.expected)
            << "got " << describe(script.commands[0]) << "\nexpected " << describe(c.expected);
    }
}

TEST(RunScriptParse, TimesAndLineNumbers) {
    const char* source =
        "# warm-up\n"
        "\n"
        "click Canvas/Play        # no prefix on the first line: 0\n"
        "+2 memory 64\n"
        "at 12 network off\n"
        "   # comments and blank lines neither count as commands nor move the clock\n"
        "\n"
        "contact Finish           # no prefix: same time as the line before\n"
        "+0.5 background\n"
        "at 12.5 foreground       # equal to the previous time is fine\n"
        "+0 quit";  // no trailing newline
    RunScript script = RunScript::parse(source, "run.txt");
    struct Expect {
        Kind kind;
        int line;
        int64_t at;
    };
    const std::vector<Expect> expected = {
        {Kind::Click, 3, 0},
        {Kind::Memory, 4, 2'000'000},
        {Kind::Network, 5, 12'000'000},
        {Kind::Contact, 8, 12'000'000},
        {Kind::Background, 9, 12'500'000},
        {Kind::Foreground, 10, 12'500'000},
        {Kind::Quit, 11, 12'500'000},
    };
    // The loop indexes both lists by the same i, so equal sizes have to be settled first.
    ASSERT_EQ(script.commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.commands[i].kind, expected[i].kind);
        EXPECT_EQ(script.commands[i].line, expected[i].line);
        EXPECT_EQ(script.commands[i].atMicros, expected[i].at);
    }
    // The end of the script is the time of its last command, here 12.5 s.
    EXPECT_EQ(script.lastMicros(), 12'500'000);
}

TEST(RunScriptParse, RelativeTimeCountsFromPreviousCommandNotPreviousAt) {
    // The relative times after "at 10" add up one by one: 10 s, then 11 s, then 12 s. Counting
    // each from the last absolute time would give 11 s twice.
    RunScript script = RunScript::parse("+1.5 quit\n+1 quit\nat 10 quit\n+1 quit\n+1 quit", "r");
    std::vector<int64_t> times;
    for (const ScriptCommand& c : script.commands) {
        times.push_back(c.atMicros);
    }
    EXPECT_EQ(times,
              (std::vector<int64_t>{1'500'000, 2'500'000, 10'000'000, 11'000'000, 12'000'000}));
}

TEST(RunScriptParse, SecondsRoundToNearestMicrosecond) {
    struct Case {
        std::string seconds;
        int64_t micros;
    };
    // Six decimals fit exactly and the seventh rounds: 5 or more adds a microsecond, less adds
    // none. In 1.9999996 the added microsecond carries through all the nines to 2 s. The last case
    // needs more than 32 bits once it is in microseconds.
    const Case cases[] = {
        {"0", 0},
        {"007", 7'000'000},
        {"3.75", 3'750'000},
        {"0.000001", 1},
        {"0.0000004", 0},
        {"0.0000005", 1},
        {"0.00000049999", 0},  // only the seventh digit decides
        {"1.9999996", 2'000'000},
        {"86400.123456", 86'400'123'456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each parse is a script of its own whose clock starts at 0, so the absolute and the
        // relative form must give the same time.
        EXPECT_EQ(RunScript::parse("at " + c.seconds + " quit", "r").lastMicros(), c.micros);
        EXPECT_EQ(RunScript::parse("+" + c.seconds + " quit", "r").lastMicros(), c.micros);
    }
}

TEST(RunScriptParse, EmptyScripts) {
    // Nothing at all, blank lines, a comment with trailing whitespace, and a lone byte-order mark
    // are all valid scripts without commands, and their last time is 0.
    for (const char* source : {"", "\n\n", "# only a comment\n   \t\n", "\xEF\xBB\xBF"}) {
        RunScript script = RunScript::parse(source, "run.txt");
        EXPECT_TRUE(script.commands.empty());
        EXPECT_EQ(script.lastMicros(), 0);
    }
}

// Tools match on these exact messages.
TEST(RunScriptErrors, ExactMessages) {
    EXPECT_EQ(errorOf("quit\n\n# x\n\n\n\nnetwork maybe\n"),
              "run.txt:7: expected 'on' or 'off' after 'network', got 'maybe'");
    EXPECT_EQ(errorOf("quit\n\nclik Canvas/Play"),
              "run.txt:3: unknown command 'clik' (expected call, click, type, contact, network, "
              "memory, background, foreground, autopilot, adsim, key, hold, release or quit)");
}

TEST(RunScriptErrors, MalformedLines) {
    // Each case gives the line that must be blamed and a phrase that must occur in the message;
    // the rest of the wording is left open.
    struct Case {
        std::string source;
        int line;
        std::string phrase;
    };
    // Three rules recur in the table. Keywords and on, off, up and down are case-sensitive and may
    // not be quoted. Offending words are repeated as written, quotes included. Numbers are checked
    // for form first and for range second, so 64MB is not a number while 99999999999 is one that
    // is too large. Among the times, 9223372036854 s would still fit 64 bits in microseconds, but
    // it is past the run limit, and two steps of 6000000 s pass that limit only together.
    const Case cases[] = {
        // Commands
        {"clik A", 1, "unknown command 'clik'"},
        {"Quit", 1, "unknown command 'Quit'"},
        {"\"quit\"", 1, "unknown command '\"quit\"'"},
        {"at 5", 1, "expected a command after 'at 5'"},
        {"+2   # nothing to do", 1, "expected a command after '+2'"},
        // Missing and extra arguments
        {"click", 1, "expected an object path after 'click'"},
        {"click \"\"", 1, "expected an object path after 'click', got '\"\"'"},
        {"click A B", 1, "unexpected 'B' after 'click A'"},
        {"type A", 1, "expected quoted text after 'type A'"},
        {"type A hello", 1, "expected quoted text after 'type A', got 'hello'"},
        {"type A \"x\" \"y\"", 1, "unexpected '\"y\"' after 'type A \"x\"'"},
        {"contact", 1, "expected a tag after 'contact'"},
        {"contact Goat Form Door", 1, "unexpected 'Form' after 'contact Goat'"},
        {"network", 1, "expected 'on' or 'off' after 'network'"},
        {"network ON", 1, "got 'ON'"},
        {"network \"on\"", 1, "got '\"on\"'"},
        {"autopilot yes", 1, "expected 'on' or 'off' after 'autopilot', got 'yes'"},
        {"network on off", 1, "unexpected 'off' after 'network on'"},
        {"quit now", 1, "unexpected 'now' after 'quit'"},
        {"background 1", 1, "unexpected '1' after 'background'"},
        {"adsim", 1, "expected a dotted key"},
        {"adsim consent.answer", 1, "expected a value after 'adsim consent.answer'"},
        {"adsim consent.answer yes no", 1, "unexpected 'no'"},
        {"adsim consent yes", 1, "expected a dotted key (like consent.answer) after 'adsim', got"},
        {"adsim consent..answer yes", 1, "expected a dotted key"},
        {"adsim .answer yes", 1, "expected a dotted key"},
        {"adsim \"consent.answer\" yes", 1, "expected a dotted key"},
        {"key", 1, "expected a key name (like Up or Space) after 'key'"},
        {"key Up", 1, "expected 'down' or 'up' after 'key Up'"},
        {"key Up pressed", 1, "expected 'down' or 'up' after 'key Up', got 'pressed'"},
        {"key Up DOWN", 1, "got 'DOWN'"},
        {"key Up \"down\"", 1, "got '\"down\"'"},
        {"key Left Shift down", 1, "expected 'down' or 'up' after 'key Left', got 'Shift'"},
        {"key Up down now", 1, "unexpected 'now' after 'key Up down'"},
        {"hold", 1, "expected an object path after 'hold'"},
        {"hold \"\"", 1, "expected an object path after 'hold', got '\"\"'"},
        {"release", 1, "expected an object path after 'release'"},
        {"release A B", 1, "unexpected 'B' after 'release A'"},
        // Numbers
        {"memory", 1, "expected a size in MB (a non-negative integer) after 'memory'"},
        {"memory -1", 1, "got '-1'"},
        {"memory +1", 1, "got '+1'"},
        {"memory 1.5", 1, "got '1.5'"},
        {"memory 64MB", 1, "got '64MB'"},
        {"memory 99999999999", 1, "memory size '99999999999' is too large"},
        {"call A.b 1.5", 1, "expected an integer or a quoted string after 'call A.b', got '1.5'"},
        {"call A.b yes", 1, "got 'yes'"},
        {"call A.b +-5", 1, "got '+-5'"},
        {"call A.b -", 1, "got '-'"},
        {"call A.b 2147483648", 1, "integer '2147483648' is out of range"},
        {"call A.b -2147483649", 1, "out of range"},
        {"call A.b 1 2", 1, "unexpected '2' after 'call A.b 1'"},
        // Identifiers in call
        {"call", 1, "expected Class.operation after 'call'"},
        {"call Garage", 1, "expected Class.operation after 'call', got 'Garage'"},
        {"call Garage.", 1, "got 'Garage.'"},
        {"call .open", 1, "got '.open'"},
        {"call Garage.open.now", 1, "got 'Garage.open.now'"},
        {"call 9Garage.open", 1, "got '9Garage.open'"},
        {"call Garage.9open", 1, "got 'Garage.9open'"},
        {"call Gar-age.open", 1, "got 'Gar-age.open'"},
        {"call \"Garage.open\"", 1, "got '\"Garage.open\"'"},
        // Quoting
        {"click \"Canvas/Main Menu", 1, "unterminated quoted string '\"Canvas/Main Menu'"},
        {"type A \"ends in escape\\\"", 1, "unterminated quoted string"},
        {"type A \"trailing backslash\\", 1, "unterminated quoted string"},
        {"type A \"line\\n\"", 1, "unknown escape '\\n'"},
        {"click Canvas/\"Main Menu\"", 1, "unexpected quote inside 'Canvas/\"'"},
        {"click \"Main\"Menu", 1, "expected a space after the quoted string '\"Main\"', got 'M'"},
        // Time prefixes
        {"+ 2 quit", 1, "expected a number right after '+'"},
        {"+x quit", 1, "expected seconds after '+' (like +2 or +0.5), got '+x'"},
        {"+-1 quit", 1, "got '+-1'"},
        {"+.5 quit", 1, "got '+.5'"},
        {"+1. quit", 1, "got '+1.'"},
        {"+1,5 quit", 1, "got '+1,5'"},
        {"at", 1, "expected a time in seconds after 'at'"},
        {"at quit", 1, "expected a time in seconds after 'at' (like 12 or 3.75), got 'quit'"},
        {"at -1 quit", 1, "got '-1'"},
        {"at +1 quit", 1, "got '+1'"},
        {"at \"5\" quit", 1, "got '\"5\"'"},
        {"at 5 quit\nat 3 quit", 2,
         "time goes backwards: 'at 3' is before the previous command's time (5 s)"},
        {"+5.25 quit\n# c\nat 5.2 quit", 3, "previous command's time (5.25 s)"},
        {"at 99999999999999999999 quit", 1, "time '99999999999999999999' is too large"},
        {"at 9223372036854 quit", 1, "is too large"},
        {"+6000000 quit\n+6000000 quit", 2, "time '+6000000' is too large"},
        // Line counting: comments, blank lines and CRLF endings all count.
        {"# c\r\n\r\nclick A\r\n\r\nclik", 5, "unknown command 'clik'"},
        {"quit\n\n\n\nquit 1", 5, "unexpected '1'"},
        {"quit\nnetwork maybe\nclik", 2, "got 'maybe'"},  // the first error is the one reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string message = errorOf(c.source);
        std::string prefix = "run.txt:" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name and line.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
        EXPECT_NE(message.find(c.phrase), std::string::npos) << message;
    }
}

TEST(RunScriptErrors, MessagesStayOnOneLineAndShort) {
    // Control characters in an unknown command, a word of 500 characters, and a tab and a delete
    // character in an unterminated string: each would reach the message if the source were copied
    // into it unchanged.
    const std::vector<std::string> sources = {
        "clik\x01\x1b[2J",
        "click A " + std::string(500, 'x'),
        "\"unterminated\t\x7f",
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        std::string message = errorOf(source);
        // The listed characters include tab, line feed and carriage return, so a message with none
        // of them stays on one line and cannot drive a terminal.
        EXPECT_EQ(message.find_first_of(std::string("\x01\x1b\x7f\t\n\r", 6)), std::string::npos)
            << message;
        // The long word alone has 500 characters, so the message has to shorten what it quotes.
        EXPECT_LT(message.size(), 200u) << message;
    }
}

// Gives each test a directory of its own under the system's temporary directory, made before the
// test and removed with its contents after it.
class RunScriptLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // do not delete each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("run_script_test_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Returns the full path, which is also the name that load puts in its messages. Binary mode
    // keeps \r\n exactly as given, and the temporary stream is closed before the return, so the
    // file is complete when it is loaded.
    std::string write(const std::string& name, const std::string& contents) {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    std::filesystem::path m_dir;
};

TEST_F(RunScriptLoad, ReadsTheFileAndNamesItInErrors) {
    // With \r\n endings the quoted target must still come out as A B, and 1 s plus 2 s makes the
    // last time 3 s.
    std::string good = write("good.txt", "at 1 click \"A B\"\r\n+2 quit\r\n");
    RunScript script = RunScript::load(good);
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].target, "A B");
    EXPECT_EQ(script.lastMicros(), 3'000'000);

    std::string bad = write("bad.txt", "quit\nnetwork maybe\n");
    try {
        RunScript::load(bad);
        // Reached only if load returned normally; without it a script wrongly accepted would pass
        // the test unnoticed.
        FAIL() << "expected ScriptError";
    } catch (const ScriptError& e) {
        // parse is given a name to put in messages, while load uses the path it was asked to read.
        EXPECT_EQ(std::string(e.what()),
                  bad + ":2: expected 'on' or 'off' after 'network', got 'maybe'");
    }
}

TEST_F(RunScriptLoad, UnreadablePathSaysWhy) {
    struct Case {
        std::string path;
        std::string reason;
    };
    // The reasons are the system's own texts for these errors. A directory gets its own reason and
    // not the "not a regular file" that a device or FIFO gets.
    const Case cases[] = {
        {(m_dir / "missing.txt").string(), "No such file or directory"},
        {m_dir.string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            RunScript::load(c.path);
            FAIL() << "expected ScriptError";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": cannot read (" + c.reason + ")");
        }
    }
}

}  // namespace

// Script times stop at RunScript::kMaxSeconds, whether written with `at` or reached by `+`.
TEST(RunScriptErrors, TimesStopAtTheRunLimit) {
    struct Case {
        const char* source;
        int line;  // 0: accepted
    };
    // The limit itself is allowed and one microsecond more is not, by either route: 9999999.5 +
    // 0.5 lands exactly on 10000000, while 5000000 + 5000000.000001 goes just past it. For the
    // relative cases the blame falls on the line whose sum crosses the limit, not on the first
    // one.
    const Case cases[] = {
        {"at 10000000 quit", 0},
        {"at 9999999.5 quit\n+0.5 quit", 0},
        {"at 10000000.000001 quit", 1},
        {"at 10000001 quit", 1},
        {"+5000000 quit\n+5000000.000001 quit", 2},
        {"at 10000000 quit\n+0.000001 quit", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        if (c.line == 0) {
            // Both accepted scripts end exactly at the limit: 10000000 s times 1000000
            // microseconds.
            EXPECT_EQ(RunScript::parse(c.source, "run.txt").lastMicros(), 10'000'000'000'000);
            continue;
        }
        std::string message = errorOf(c.source);
        // The prefix runs on into "time '", so the message must be about the time and not about
        // the command after it.
        EXPECT_EQ(message.rfind("run.txt:" + std::to_string(c.line) + ": time '", 0), 0u)
            << message;
        EXPECT_NE(message.find("is too large (at most 10000000 s)"), std::string::npos) << message;
    }
}

// Only regular files are read, and only up to the size cap: a device or a FIFO with no writer
// is refused at once instead of being read forever or waited on.
TEST_F(RunScriptLoad, RefusesWhatIsNotAScriptFile) {
    // The FIFO stays without a writer, so a load that opened it in the ordinary blocking way would
    // hang the test instead of failing it.
    std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A comment line of 2 + 1000 + 1 = 1003 bytes, used to fill a file without adding commands.
    std::string comment = "# " + std::string(1000, 'x') + "\n";
    std::string big;
    // Stops before the line that would pass the cap. With 1 MiB, or 1048576 bytes, that is 1045
    // lines or 1048135 bytes, leaving 441.
    while (big.size() + comment.size() <= RunScript::kMaxFileBytes) {
        big += comment;
    }
    // Fills the file to exactly the cap: 436 # characters and the 5 bytes of "\nquit" use up the
    // 441 left. At least 5 bytes must be left over, or the unsigned subtraction would wrap round;
    // a new comment length has to respect that.
    std::string atCap = write(
        "at_cap.txt", big + std::string(RunScript::kMaxFileBytes - big.size() - 5, '#') + "\nquit");
    // The only command is the last four bytes of the file, so finding it shows that a file at the
    // cap is read to its end.
    EXPECT_EQ(RunScript::load(atCap).commands.size(), 1u);
    struct Case {
        std::string path;
        std::string reason;
    };
    // The oversized file is one byte past the cap: the same comment lines followed by 442 #
    // characters. /dev/zero never ends, so it has to be refused by its kind and not by reading up
    // to the cap.
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {write("big.txt", big + std::string(RunScript::kMaxFileBytes + 1 - big.size(), '#')),
         "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        try {
            RunScript::load(c.path);
            // Unlike FAIL, this does not leave the test, so the remaining paths are still tried.
            ADD_FAILURE() << c.path << " was read";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": cannot read (" + c.reason + ")");
        }
    }
}
