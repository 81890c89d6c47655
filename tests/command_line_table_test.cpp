// The flag table: --help and the man page both list every flag from it, values that name a file
// or scene must not be empty, and a bad argument is echoed back safely.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/command_line.hpp"
#include "app/man_page.hpp"
#include "support/test_runtime.hpp"

namespace {

// Both texts must be on the same line; finding them on separate lines is not enough, so a flag
// cannot pass with another flag's description.
bool hasLineWith(const std::string& text, const std::string& first, const std::string& second) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// roff writes a hyphen as \-.
std::string inRoff(const std::string& text) {
    // For example, "--fps" becomes "\-\-fps". Text searched for in the man page has to go through
    // this first, or any hyphen in it would prevent a match.
    std::string out;
    for (char c : text) {
        if (c == '-') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Gives the refusal as text so that tests can search it. Accepted arguments return a marker that
// contains none of the expected messages, so a missing refusal fails with a readable result. Other
// exceptions pass through.
std::string usageError(const std::vector<std::string>& args) {
    try {
        app::parseCommandLine(args);
    } catch (const app::UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(CommandLineTable, EveryFlagHasAHelpLineAndAManPageEntry) {
    const std::string help = app::usageText();
    const std::string man = app::manPage("9.9.9");
    for (const app::Flag& flag : app::flagTable()) {
        std::string name = flag.name;
        // The two leading spaces tie the name to the indented list of flags, so its mention in the
        // synopsis does not count.
        EXPECT_TRUE(hasLineWith(help, "  " + name, flag.help)) << name << "\n" << help;
        // A flag without a value has a null valueName and gives just "[--headless]"; the others
        // add a space and the value's name inside the brackets. The parentheses matter, as ?:
        // binds more loosely than +.
        std::string synopsisItem =
            "[" + name + (flag.valueName ? std::string(" ") + flag.valueName : "") + "]";
        EXPECT_NE(help.find(synopsisItem), std::string::npos) << synopsisItem;
        EXPECT_NE(man.find(".TP\n\\fB" + inRoff(name) + "\\fR"), std::string::npos) << name;
        EXPECT_NE(man.find(inRoff(flag.help)), std::string::npos) << name;
        if (flag.valueName != nullptr) {
            // A flag that takes a value refuses to be last.
            EXPECT_NE(usageError({name}).find("expected a value after it"), std::string::npos);
        }
    }
    EXPECT_NE(man.find(".TH WILDCARGO 6"), std::string::npos);
    EXPECT_NE(man.find("9.9.9"), std::string::npos);
}

// No line of the page may start a roff request by accident, or text would vanish from it.
TEST(CommandLineTable, ManPageLinesAreRequestsOrPlainText) {
    std::istringstream lines(app::manPage("1.0.0"));
    std::string line;
    while (std::getline(lines, line)) {
        // Roff treats a line as a request if it starts with a dot or an apostrophe. Empty lines
        // are ruled out first because they have no first character to test.
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            // rfind with position 0 can only match at the start, so it serves as a prefix test. A
            // new request used by the page has to be added to this list.
            EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 || line == ".TP" ||
                        line.rfind(".B ", 0) == 0 || line == ".nh" || line == ".ad l")
                << line;
        }
    }
}

TEST(CommandLineTable, NamesMustNotBeEmpty) {
    for (const char* flag :
         {"--script", "--trace", "--ads-config", "--scene", "--screenshot", "--data-dir"}) {
        std::string message = usageError({flag, ""});
        // The message must begin with the flag's name, not merely contain it, so the user sees at
        // once which argument is wrong.
        EXPECT_EQ(message.rfind(std::string(flag) + ": expected ", 0), 0u) << message;
        EXPECT_NE(message.find("got an empty name"), std::string::npos) << message;
    }
}

TEST(CommandLineTable, BadArgumentsAreEchoedEscapedAndCut) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // 302 bytes in all. The cut keeps the first 200, the two dashes and 198 letters, and marks the
    // loss with an ellipsis.
    const std::string longWord = "--" + std::string(300, 'x');
    // A cut that would fall inside a two-byte character keeps the character whole or not at all.
    const std::string accented = "--" + std::string(197, 'a') + "\xC3\xA9" + "tail";
    // Control bytes come back as \x and two capital hex digits: the newline, byte 10, becomes
    // \x0A. Valid UTF-8 is left as it is. Some expected messages are fragments, so each is
    // searched for, not compared whole.
    const Case cases[] = {
        {"escape and newline", {"--bad\x1b[2J\n"}, "unknown argument '--bad\\x1B[2J\\x0A'"},
        {"delete byte", {"--a\x7f"}, "unknown argument '--a\\x7F'"},
        {"in a number",
         {"--fps", "3\r"},
         "--fps: expected frames per second from 1 to 1000, got '3\\x0D'"},
        {"in seconds", {"--until", "\t1"}, "got '\\x091'"},
        {"in a status", {"--analytics-status", "x\x01"}, "got 'x\\x01'"},
        {"long word", {longWord}, "unknown argument '" + longWord.substr(0, 200) + "…'"},
        {"cut before a character",
         {accented},
         "unknown argument '" + accented.substr(0, 199) + "…'"},
        {"utf-8 kept", {"--caf\xC3\xA9"}, "unknown argument '--caf\xC3\xA9'"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(usageError(c.args).find(c.message), std::string::npos) << c.name << "\n"
                                                                         << usageError(c.args);
    }
    // The limit itself: 200 bytes come back unchanged, without an ellipsis.
    EXPECT_EQ(app::quoteArgument(std::string(200, 'z')), std::string(200, 'z'));
}

TEST(CommandLineTable, VersionAndHelpFlags) {
    EXPECT_TRUE(app::parseCommandLine({"--version"}).version);
    EXPECT_TRUE(app::parseCommandLine({"-h"}).help);
    // The first two checks only cover parsing; this one runs the real binary and compares its
    // whole output, so an extra line would fail.
    auto run = testing_support::runCommand(std::string(WILDCARGO_BINARY) + " --version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("wildcargo ") + WILDCARGO_VERSION + "\n");
}
