/*
 * Turns the text of a run script into a list of timed commands, stopping with a ScriptError at the
 * first line it cannot accept. RunScript::load reads the file and hands its text to
 * RunScript::parse, which cuts it at newlines and gives each line to a fresh LineParser. That
 * parser splits the line into tokens, takes an optional time prefix, then picks a branch by
 * command word to take the arguments. One running clock is threaded through the lines, so a line's
 * time depends on the commands before it. Tokens keep views into the source text, which is how
 * error messages quote what was written.
 */
#include "runtime/run_script.hpp"

#include <charconv>
#include <climits>
#include <cstring>

#include "engine/core/decimal_seconds.hpp"
#include "engine/services/file_reading.hpp"

namespace runtime {
namespace {

// Shown when a command word is unknown. It is separate from the comparisons in LineParser::parse,
// so a new command has to be added in both places.
constexpr std::string_view kCommandList =
    "call, click, type, contact, network, memory, background, foreground, autopilot, adsim, key, "
    "hold, release or quit";
using engine::formatDecimalSeconds;
using engine::kMicrosPerSecond;
using engine::parseDecimalSeconds;
using Seconds = engine::SecondsParse;
constexpr int64_t kMaxMicros = RunScript::kMaxSeconds * kMicrosPerSecond;

// Both forms are kept because they differ for quoted tokens: the source "a b" with its quotes is
// the raw form, while text holds a b. The raw view points into the script source and is valid only
// as long as that is. The quoted flag lets the parser tell the keyword on from the string "on".
struct Token {
    std::string text;      // with quotes and escapes removed
    std::string_view raw;  // as written, for error messages
    bool quoted = false;
};

// Carriage return counts as a space, so lines ending in CRLF parse the same as LF ones. Newline is
// absent because RunScript::parse has already split on it.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}

bool isIdentifier(std::string_view s) {
    if (s.empty() || !isIdentStart(s.front())) {
        return false;
    }
    for (char c : s) {
        if (!isIdentChar(c)) {
            return false;
        }
    }
    return true;
}

// Dot-separated segments of identifier characters, at least two: "consent.answer".
bool isDottedKey(std::string_view s) {
    // Traced on "consent.answer": the first dot ends one segment, the second search finds no dot,
    // and two segments pass. "consent" fails with one segment, and "a..b" or "a." fails on an
    // empty segment. Unlike isIdentifier, a segment may begin with a digit.
    int segments = 0;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        // When the key ends in a dot, start equals the size here. That is still a legal substr
        // position and gives the empty segment rejected below.
        std::string_view segment =
            s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
        if (segment.empty()) {
            return false;
        }
        for (char c : segment) {
            if (!isIdentChar(c)) {
                return false;
            }
        }
        ++segments;
        if (dot == std::string_view::npos) {
            return segments >= 2;
        }
        start = dot + 1;
    }
}

// Quotes a piece of the script for an error message. Control bytes are escaped so the message
// stays on one line, and long pieces are cut (on a UTF-8 boundary) so it stays readable.
std::string show(std::string_view raw) {
    constexpr size_t kMaxShown = 40;
    size_t shown = raw.size();
    if (shown > kMaxShown) {
        shown = kMaxShown;
        // raw[shown] is the first byte to be dropped. While it is a UTF-8 continuation byte the
        // cut would split a character, so it moves back. With a two-byte character at indexes 39
        // and 40, the cut goes from 40 to 39 and the whole character is left out.
        while (shown > 0 && (static_cast<unsigned char>(raw[shown]) & 0xC0) == 0x80) {
            --shown;
        }
    }
    std::string out = "'";
    for (char c : raw.substr(0, shown)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, pass the
        // test for control bytes and be escaped, spoiling UTF-8 text.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    if (shown < raw.size()) {
        out += "...";
    }
    out += "'";
    return out;
}

// Parses a single line and is used once: the token list and position are not reset between calls
// to parse. It holds a view of the line and a reference to the file name, so both must outlive it.
class LineParser {
  public:
    LineParser(std::string_view line, const std::string& fileName, int lineNumber)
        : m_line(line), m_fileName(fileName), m_lineNumber(lineNumber) {}

    // Returns nothing for a blank or comment-only line. `clock` is the previous command line's
    // time and is advanced to this line's.
    std::optional<ScriptCommand> parse(int64_t& clock) {
        // Tokenizing finishes before anything is interpreted, so a quoting mistake late in the
        // line is reported ahead of an unknown command at its start. The token list does not
        // change afterwards, which keeps the pointers from peek and the reference below valid.
        tokenize();
        if (m_tokens.empty()) {
            return std::nullopt;
        }
        int64_t at = parseTime(clock);
        if (m_next == m_tokens.size()) {
            fail("expected a command after " + show(consumedSince(0)));
        }

        ScriptCommand cmd;
        cmd.line = m_lineNumber;
        cmd.atMicros = at;
        m_commandStart = m_next;
        const Token& name = m_tokens[m_next++];
        // A quoted command word becomes an empty view that matches no branch, so it ends up as an
        // unknown command.
        std::string_view word = name.quoted ? std::string_view() : std::string_view(name.text);

        if (word == "call") {
            cmd.kind = ScriptCommand::Kind::Call;
            parseCall(cmd);
        } else if (word == "click") {
            cmd.kind = ScriptCommand::Kind::Click;
            cmd.target = takeName("an object path");
        } else if (word == "type") {
            cmd.kind = ScriptCommand::Kind::Type;
            cmd.target = takeName("an object path");
            const Token* text = peek();
            // Only the quotes are required. An empty quoted text is accepted here, whereas
            // takeName refuses an empty name.
            if (text == nullptr || !text->quoted) {
                failExpected("quoted text");
            }
            cmd.text = m_tokens[m_next++].text;
        } else if (word == "contact") {
            cmd.kind = ScriptCommand::Kind::Contact;
            cmd.target = takeName("a tag");
        } else if (word == "network") {
            cmd.kind = ScriptCommand::Kind::Network;
            cmd.on = takeOnOff();
        } else if (word == "autopilot") {
            cmd.kind = ScriptCommand::Kind::Autopilot;
            cmd.on = takeOnOff();
        } else if (word == "memory") {
            cmd.kind = ScriptCommand::Kind::Memory;
            cmd.number = takeMegabytes();
        } else if (word == "background") {
            cmd.kind = ScriptCommand::Kind::Background;
        } else if (word == "foreground") {
            cmd.kind = ScriptCommand::Kind::Foreground;
        } else if (word == "quit") {
            cmd.kind = ScriptCommand::Kind::Quit;
        } else if (word == "adsim") {
            cmd.kind = ScriptCommand::Kind::AdSim;
            parseAdSim(cmd);
        } else if (word == "key") {
            cmd.kind = ScriptCommand::Kind::Key;
            cmd.target = takeName("a key name (like Up or Space)");
            cmd.on = takeDownUp();
        } else if (word == "hold") {
            cmd.kind = ScriptCommand::Kind::Hold;
            cmd.target = takeName("an object path");
        } else if (word == "release") {
            cmd.kind = ScriptCommand::Kind::Release;
            cmd.target = takeName("an object path");
        } else {
            fail("unknown command " + show(name.raw) + " (expected " + std::string(kCommandList) +
                 ")");
        }

        // Each branch takes just its own arguments, so leftovers are caught once here. For "click
        // A B" the message is: unexpected 'B' after 'click A'.
        if (const Token* extra = peek()) {
            fail("unexpected " + show(extra->raw) + " after " +
                 show(consumedSince(m_commandStart)));
        }
        // A line without a prefix inherits this time. "at 2 click A", "+0.5 click B" and "click C"
        // on successive lines run at 2, 2.5 and 2.5 seconds.
        clock = at;
        return cmd;
    }

  private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(m_fileName + ":" + std::to_string(m_lineNumber) + ": " + message);
    }

    // "expected WHAT after 'click', got 'x'" - the "got" part only when something is there.
    [[noreturn]] void failExpected(const std::string& what) const {
        // Callers must leave the offending token untaken: the tokens before m_next form the
        // "after" part, and peek supplies the "got" part.
        std::string message = "expected " + what + " after " + show(consumedSince(m_commandStart));
        if (const Token* got = peek()) {
            message += ", got " + show(got->raw);
        }
        fail(message);
    }

    const Token* peek() const { return m_next < m_tokens.size() ? &m_tokens[m_next] : nullptr; }

    // The source text from token `first` to the last token taken, for "after '...'" context.
    std::string_view consumedSince(size_t first) const {
        // At least one token from `first` on must have been taken, or m_next - 1 would point
        // before it. The pointer subtraction is valid because every raw view lies in the same
        // line, and the result keeps the original spacing between tokens.
        const char* begin = m_tokens[first].raw.data();
        const std::string_view& last = m_tokens[m_next - 1].raw;
        return {begin, static_cast<size_t>(last.data() + last.size() - begin)};
    }

    void tokenize() {
        size_t i = 0;
        const size_t n = m_line.size();
        while (i < n) {
            char c = m_line[i];
            if (isSpace(c)) {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                i = takeQuoted(i);
            } else {
                size_t start = i;
                // A '#' ends a bare word even without a space before it, so Foo#bar gives the
                // token Foo and a comment. Inside quotes '#' is ordinary text.
                while (i < n && !isSpace(m_line[i]) && m_line[i] != '#') {
                    if (m_line[i] == '"') {
                        // `a"b c"` is almost always a forgotten opening quote; say so rather
                        // than guess where the argument ends.
                        fail("unexpected quote inside " +
                             show(m_line.substr(start, i + 1 - start)) +
                             " (quote the whole argument)");
                    }
                    ++i;
                }
                m_tokens.push_back({std::string(m_line.substr(start, i - start)),
                                    m_line.substr(start, i - start), false});
            }
        }
    }

    // Reads the quoted string opening at `start`; returns the index just past it.
    size_t takeQuoted(size_t start) {
        std::string text;
        size_t i = start + 1;
        const size_t n = m_line.size();
        while (true) {
            if (i >= n) {
                fail("unterminated quoted string " + show(m_line.substr(start)));
            }
            char c = m_line[i];
            if (c == '"') {
                ++i;
                break;
            }
            if (c == '\\') {
                // A backslash as the last character has nothing to escape, and reading the next
                // index would run past the line.
                if (i + 1 >= n) {
                    fail("unterminated quoted string " + show(m_line.substr(start)));
                }
                char escaped = m_line[i + 1];
                if (escaped != '"' && escaped != '\\') {
                    fail("unknown escape " + show(m_line.substr(i, 2)) +
                         " in quoted string (only \\\" and \\\\ are allowed)");
                }
                text += escaped;
                i += 2;
                continue;
            }
            text += c;
            ++i;
        }
        // Text glued to the closing quote, as in "a"b, is refused rather than split into two
        // tokens. A comment may follow directly.
        if (i < n && !isSpace(m_line[i]) && m_line[i] != '#') {
            fail("expected a space after the quoted string " +
                 show(m_line.substr(start, i - start)) + ", got " + show(m_line.substr(i, 1)));
        }
        m_tokens.push_back({std::move(text), m_line.substr(start, i - start), true});
        return i;
    }

    [[noreturn]] void failTooLarge(std::string_view raw) {
        fail("time " + show(raw) + " is too large (at most " +
             std::to_string(RunScript::kMaxSeconds) + " s)");
    }

    // Consumes an optional `at T` / `+D` prefix and returns the line's time.
    int64_t parseTime(int64_t clock) {
        const Token& first = m_tokens[0];
        // A quoted first word is never a time prefix, so it is left to be handled as the command
        // word.
        if (first.quoted) {
            return clock;
        }
        if (first.text == "at") {
            ++m_next;
            const Token* value = peek();
            // The zero matters when nothing follows "at": the result is then Malformed and the
            // limit test is false, so the null value is not dereferenced.
            int64_t at = 0;
            Seconds result = value != nullptr && !value->quoted
                                 ? parseDecimalSeconds(value->text, at)
                                 : Seconds::Malformed;
            if (result == Seconds::TooLarge || at > kMaxMicros) {
                failTooLarge(value->raw);
            }
            if (result != Seconds::Ok) {
                std::string message = "expected a time in seconds after 'at' (like 12 or 3.75)";
                if (value != nullptr) {
                    message += ", got " + show(value->raw);
                }
                fail(message);
            }
            ++m_next;
            // Equal times are allowed, so several lines may share one moment. After "at 5",
            // another "at 5" passes and "at 3" fails.
            if (at < clock) {
                fail("time goes backwards: " + show(consumedSince(0)) +
                     " is before the previous command's time (" + formatDecimalSeconds(clock) +
                     " s)");
            }
            return at;
        }
        // front() is valid because tokenize never stores an empty unquoted token.
        if (first.text.front() == '+') {
            ++m_next;
            if (first.text.size() == 1) {
                fail("expected a number right after '+' (like +2 or +0.5, without a space)");
            }
            int64_t delay = 0;
            Seconds result = parseDecimalSeconds(std::string_view(first.text).substr(1), delay);
            if (result == Seconds::Malformed) {
                fail("expected seconds after '+' (like +2 or +0.5), got " + show(first.raw));
            }
            // The clock never exceeds kMaxMicros, so the subtraction cannot go negative, and
            // testing the room left avoids computing an oversized sum. With the clock at 9,999,999
            // s, "+2" fails because only 1 s remains.
            if (result == Seconds::TooLarge || delay > kMaxMicros - clock) {
                failTooLarge(first.raw);
            }
            return clock + delay;
        }
        return clock;
    }

    void parseCall(ScriptCommand& cmd) {
        const Token* ref = peek();
        size_t dot = ref != nullptr ? ref->text.find('.') : std::string::npos;
        // The order of these tests matters: the null and missing-dot checks must come before the
        // substr calls that rely on them. The split is at the first dot, so Shop.ui.open fails
        // because "ui.open" is not an identifier.
        if (ref == nullptr || ref->quoted || dot == std::string::npos ||
            !isIdentifier(std::string_view(ref->text).substr(0, dot)) ||
            !isIdentifier(std::string_view(ref->text).substr(dot + 1))) {
            failExpected("Class.operation");
        }
        cmd.target = ref->text.substr(0, dot);
        cmd.operation = ref->text.substr(dot + 1);
        ++m_next;

        const Token* arg = peek();
        // No argument leaves the optional empty, which stays distinct from passing 0 or an empty
        // string.
        if (arg == nullptr) {
            return;
        }
        // Quotes decide the type: "5" in quotes is stored as a string, a bare 5 as an int.
        if (arg->quoted) {
            cmd.argument = arg->text;
            ++m_next;
            return;
        }
        std::string_view digits = arg->text;
        // Requiring a digit after the plus keeps "+-5" an error. Otherwise stripping the plus
        // would leave "-5", which from_chars accepts.
        if (digits.size() > 1 && digits[0] == '+' && isDigit(digits[1])) {
            digits.remove_prefix(1);  // from_chars takes '-' but not '+'
        }
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec == std::errc::result_out_of_range) {
            fail("integer " + show(arg->raw) + " is out of range");
        }
        // from_chars succeeds on a leading number, so for "12abc" it stops after 12. Comparing the
        // end pointer rejects the rest.
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            failExpected("an integer or a quoted string");
        }
        cmd.argument = value;
        ++m_next;
    }

    void parseAdSim(ScriptCommand& cmd) {
        const Token* key = peek();
        if (key == nullptr || key->quoted || !isDottedKey(key->text)) {
            failExpected("a dotted key (like consent.answer)");
        }
        cmd.target = key->text;
        ++m_next;
        const Token* value = peek();
        if (value == nullptr) {
            failExpected("a value");
        }
        cmd.text = value->text;
        // The text has lost its quotes by now, so this flag is what still separates a bare 1 from
        // a quoted "1".
        cmd.quotedText = value->quoted;
        ++m_next;
    }

    // A path or tag: a bare word, or a quoted string when it has spaces.
    std::string takeName(const std::string& what) {
        const Token* token = peek();
        // Besides a missing token, this refuses an empty quoted string, so a target is never
        // empty.
        if (token == nullptr || token->text.empty()) {
            failExpected(what);
        }
        ++m_next;
        return token->text;
    }

    bool takeOnOff() {
        const Token* token = peek();
        if (token == nullptr || token->quoted || (token->text != "on" && token->text != "off")) {
            failExpected("'on' or 'off'");
        }
        ++m_next;
        return token->text == "on";
    }

    bool takeDownUp() {
        const Token* token = peek();
        if (token == nullptr || token->quoted || (token->text != "down" && token->text != "up")) {
            failExpected("'down' or 'up'");
        }
        ++m_next;
        return token->text == "down";
    }

    int takeMegabytes() {
        const Token* token = peek();
        int value = 0;
        // The leading digit test refuses "-5", which from_chars would take as a valid int. Zero is
        // accepted, and "512MB" falls through to the error because parsing stops at the M.
        if (token != nullptr && !token->quoted && !token->text.empty() &&
            isDigit(token->text.front())) {
            const char* begin = token->text.data();
            const char* end = begin + token->text.size();
            auto [stop, ec] = std::from_chars(begin, end, value);
            if (ec == std::errc::result_out_of_range) {
                fail("memory size " + show(token->raw) + " is too large");
            }
            if (ec == std::errc() && stop == end) {
                ++m_next;
                return value;
            }
        }
        failExpected("a size in MB (a non-negative integer)");
    }

    std::string_view m_line;
    const std::string& m_fileName;
    int m_lineNumber;
    std::vector<Token> m_tokens;
    // Index of the next token not yet taken. It equals the token count once the line is used up.
    size_t m_next = 0;
    // Index of the command word, set after the time prefix, so that argument errors quote the
    // command without its time.
    size_t m_commandStart = 0;
};

}  // namespace

int64_t RunScript::lastMicros() const {
    // The last command is also the latest, since parse refuses times that go backwards.
    return commands.empty() ? 0 : commands.back().atMicros;
}

RunScript RunScript::parse(std::string_view source, const std::string& fileName) {
    // Editors on some platforms prepend a byte-order mark; it is not part of the first command.
    if (source.starts_with("\xEF\xBB\xBF")) {
        source.remove_prefix(3);
    }
    RunScript script;
    int64_t clock = 0;
    int lineNumber = 0;
    size_t pos = 0;
    // The bound includes the size itself, so an empty source or one ending in a newline gives a
    // final blank line, which adds no command.
    while (pos <= source.size()) {
        size_t newline = source.find('\n', pos);
        size_t end = newline == std::string_view::npos ? source.size() : newline;
        // Checked before the increment, because overflowing a signed int is undefined behaviour.
        if (lineNumber == INT_MAX) {
            throw ScriptError(fileName + ": too many lines");
        }
        // Blank and comment lines count too, keeping the numbers in step with a text editor.
        ++lineNumber;
        LineParser line(source.substr(pos, end - pos), fileName, lineNumber);
        if (auto cmd = line.parse(clock)) {
            script.commands.push_back(std::move(*cmd));
        }
        if (newline == std::string_view::npos) {
            break;
        }
        pos = newline + 1;
    }
    return script;
}

RunScript RunScript::load(const std::string& path) {
    engine::FileText file = engine::readTextFile(path, {static_cast<size_t>(kMaxFileBytes)});
    if (!file) {
        // A system error takes precedence over the size limit, and a failure with neither is
        // reported as not being a regular file. These messages carry no line number, as no line
        // has been parsed.
        std::string reason = file.systemError != 0 ? std::strerror(file.systemError)
                             : file.tooLarge
                                 ? "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"
                                 : std::string("not a regular file");
        throw ScriptError(path + ": cannot read (" + reason + ")");
    }
    return parse(file.text, path);
}

}  // namespace runtime
