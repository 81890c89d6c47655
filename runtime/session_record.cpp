/*
 * Turns a session into text, one item a line, and reads that text back with strict checks. The
 * format functions build input and frame lines in a LineBuffer, while RecordParser splits a text
 * into lines and hands them to a LineReader for their values. Reading goes from the size check to
 * the magic and format number, the header up to 'begin' and the frames up to 'end', and the first
 * problem throws a SessionRecordError. An input line belongs to the frame whose 'f' line follows
 * it, so writer and parser must keep that order. The hashes identify content by its bytes.
 */
#include "runtime/session_record.hpp"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace runtime {

namespace fs = std::filesystem;

// A kind not listed counts as part of the input phase, so a new kind that arrives with the
// window's events has to be added here.
bool SessionInput::beforeStep() const {
    switch (kind) {
        case Kind::Text:
        case Kind::Background:
        case Kind::WindowSize:
        case Kind::Network:
        case Kind::Memory:
            return true;
        default:
            return false;
    }
}

namespace {

// Appends to a fixed buffer; `ok` goes false once something did not fit.
struct LineBuffer {
    char* out;
    // Includes one byte that stays free at the end: put never fills it and snprintf needs it for
    // its terminator, so a room of 8 holds 7 characters.
    size_t room;
    size_t length = 0;
    bool ok = true;

    void put(char c) {
        if (length + 1 >= room) {
            ok = false;
            return;
        }
        out[length++] = c;
    }
    void put(std::string_view text) {
        for (char c : text) {
            put(c);
        }
    }
    void printf(const char* format, auto... values) {
        if (!ok || length >= room) {
            ok = false;
            return;
        }
        int n = std::snprintf(out + length, room - length, format, values...);
        // snprintf returns the length the text needs without its terminator, so n equal to the
        // space left already means a cut: 5 characters do not fit in 5 bytes.
        if (n < 0 || static_cast<size_t>(n) >= room - length) {
            ok = false;
            return;
        }
        length += static_cast<size_t>(n);
    }
    // A string in double quotes: backslash escapes for quotes, backslashes and control bytes.
    void quoted(std::string_view text) {
        put('"');
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not compare as negative and
        // get escaped as control bytes.
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                put('\\');
                put(static_cast<char>(c));
            } else if (c == '\n') {
                // A raw newline would end the record's line, since the parser splits on newlines
                // before it looks at quotes.
                put("\\n");
            } else if (c < 0x20 || c == 0x7f) {
                printf("\\x%02x", c);
            } else {
                put(static_cast<char>(c));
            }
        }
        put('"');
    }
    size_t finish() {
        // The newline must fit too. When the result is 0 the buffer may still hold part of the
        // line, so callers go by the returned length.
        put('\n');
        return ok ? length : 0;
    }
};

std::string quotedString(std::string_view text) {
    // Each byte takes at most four characters, as in \x09 for a tab, plus two quotes and the spare
    // byte. The letter a and a tab need 7 characters and get 12 bytes of room.
    std::string out(text.size() * 4 + 4, '\0');
    LineBuffer line{out.data(), out.size()};
    line.quoted(text);
    out.resize(line.length);
    return out;
}

const char* endName(SessionEnd end) {
    switch (end) {
        case SessionEnd::Cut:
            return "cut";
        case SessionEnd::Crashed:
            return "crashed";
        default:
            return "finished";
    }
}

// Reads one line's words: bare words and quoted strings.
class LineReader {
  public:
    // Keeps a view of the line and a reference to the position text, so both must outlive the
    // reader.
    LineReader(std::string_view line, const std::string& where) : m_line(line), m_where(where) {}

    bool atEnd() {
        skipSpaces();
        return m_pos >= m_line.size();
    }
    std::string word() {
        skipSpaces();
        size_t start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != ' ') {
            ++m_pos;
        }
        if (start == m_pos) {
            fail("expected another value");
        }
        return std::string(m_line.substr(start, m_pos - start));
    }
    std::string quoted() {
        skipSpaces();
        if (m_pos >= m_line.size() || m_line[m_pos] != '"') {
            fail("expected a quoted string");
        }
        std::string out;
        for (++m_pos; m_pos < m_line.size(); ++m_pos) {
            char c = m_line[m_pos];
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++m_pos >= m_line.size()) {
                break;
            }
            char e = m_line[m_pos];
            if (e == 'n') {
                out += '\n';
            } else if (e == 'x') {
                unsigned value = 0;
                auto digits = m_line.substr(m_pos + 1, 2);
                auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
                // from_chars stops at the first character that is no hex digit, so \x4g ends after
                // one digit and is refused, as is an escape cut off by the end of the line.
                if (ec != std::errc() || end != digits.data() + 2) {
                    fail("a \\x escape needs two hex digits");
                }
                out += static_cast<char>(value);
                // Leaves m_pos on the second digit; the loop's own increment then moves past it.
                m_pos += 2;
            } else if (e == '"' || e == '\\') {
                out += e;
            } else {
                fail(std::string("unknown escape \\") + e);
            }
        }
        fail("a quoted string is not closed");
    }
    template <class T>
    T number(T min, T max) {
        std::string text = word();
        T value{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word has to be the number: 12x parses as 12 but stops short of the end and
        // fails.
        if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
            fail("expected a number, got '" + text + "'");
        }
        return value;
    }
    bool flag() { return number<int>(0, 1) == 1; }
    float fraction(float min, float max) {
        std::string text = word();
        float value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Written as negated comparisons so that a NaN, which from_chars accepts, fails both and
        // is refused.
        if (ec != std::errc() || end != text.data() + text.size() || !(value >= min) ||
            !(value <= max)) {
            fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max) +
                 ", got '" + text + "'");
        }
        return value;
    }
    void done() {
        if (!atEnd()) {
            fail("unexpected text after the values");
        }
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw SessionRecordError(SessionRecordError::Kind::Damaged, m_where + ": " + what);
    }

  private:
    void skipSpaces() {
        while (m_pos < m_line.size() && m_line[m_pos] == ' ') {
            ++m_pos;
        }
    }

    std::string_view m_line;
    const std::string& m_where;
    size_t m_pos = 0;
};

SessionInput parseInput(char kind, LineReader& in) {
    using Kind = SessionInput::Kind;
    SessionInput input;
    // The enum's underlying type is char, so any character can be cast; one that names no kind
    // reaches the default case.
    input.kind = static_cast<Kind>(kind);
    // The order and number of values in each case must match what formatSessionInput writes for
    // that kind.
    switch (input.kind) {
        case Kind::Press:
            input.path = in.quoted();
            break;
        case Kind::Text:
            input.path = in.quoted();
            input.text = in.quoted();
            break;
        case Kind::AdClose:
            input.number = in.number<int>(0, INT32_MAX);
            break;
        case Kind::Consent:
        case Kind::Background:
        case Kind::Network:
            input.number = in.flag() ? 1 : 0;
            break;
        case Kind::Memory:
            input.number = in.number<int>(0, 1 << 30);
            break;
        case Kind::Quit:
            input.number = in.number<int>(0, 0);
            break;
        case Kind::WindowSize:
            input.number = in.number<int>(1, 1 << 16);
            input.height = in.number<int>(1, 1 << 16);
            break;
        case Kind::Drive:
            input.throttle = in.fraction(0, 1);
            input.brake = in.fraction(0, 1);
            input.steer = in.fraction(-1, 1);
            input.handbrake = in.flag();
            input.engaged = in.flag();
            break;
        default:
            in.fail(std::string("unknown input kind '") + kind + "'");
    }
    in.done();
    return input;
}

class RecordParser {
  public:
    RecordParser(std::string_view text, const std::string& name) : m_text(text), m_name(name) {}

    SessionRecord parse() {
        std::string_view line;
        if (!next(line) || line.substr(0, std::strlen(kSessionMagic)) != kSessionMagic) {
            fail("not a session record: it does not start with '" + std::string(kSessionMagic) +
                 "'");
        }
        LineReader first(line.substr(std::strlen(kSessionMagic)), m_where);
        int format = first.number<int>(0, INT32_MAX);
        // Checked before the header is read, so a record of another format is reported as Foreign
        // and not as damaged by lines this parser does not know.
        if (format != kSessionFormat) {
            throw SessionRecordError(SessionRecordError::Kind::Foreign,
                                     m_where + ": a record of format " + std::to_string(format) +
                                         "; this game reads format " +
                                         std::to_string(kSessionFormat));
        }
        header();
        body();
        return std::move(m_record);
    }

  private:
    bool next(std::string_view& line) {
        if (m_pos >= m_text.size()) {
            return false;
        }
        size_t end = m_text.find('\n', m_pos);
        ++m_lineNumber;
        // Set before the check for a missing newline, so that error names the incomplete line
        // itself.
        m_where = m_name + ":" + std::to_string(m_lineNumber);
        if (end == std::string_view::npos) {
            fail("the record stops in the middle of a line (truncated)");
        }
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw SessionRecordError(SessionRecordError::Kind::Damaged,
                                 (m_where.empty() ? m_name : m_where) + ": " + what);
    }

    void header() {
        SessionHeader& h = m_record.header;
        bool haveVersion = false, haveContent = false;
        std::string_view line;
        while (next(line)) {
            LineReader in(line, m_where);
            std::string key = in.word();
            if (key == "begin") {
                in.done();
                // Only these two lines are required. The others keep the defaults of SessionHeader
                // when absent, and header lines may come in any order.
                if (!haveVersion || !haveContent) {
                    fail("the header has no 'version' or 'content' line");
                }
                return;
            }
            if (key == "version") {
                h.gameVersion = in.quoted();
                haveVersion = true;
            } else if (key == "content") {
                h.content = in.word();
                haveContent = true;
            } else if (key == "mode") {
                std::string mode = in.word();
                if (mode != "window" && mode != "headless") {
                    in.fail("expected 'window' or 'headless', got '" + mode + "'");
                }
                h.window = mode == "window";
            } else if (key == "seed") {
                h.seed = in.number<uint64_t>(0, UINT64_MAX);
            } else if (key == "scene") {
                h.firstScene = in.quoted();
            } else if (key == "device") {
                h.memoryMB = in.number<int>(0, 1 << 30);
                h.network = in.flag();
            } else if (key == "arg") {
                h.args.push_back(in.quoted());
            } else if (key == "data") {
                // Read in its own statement because the evaluation order of function arguments is
                // not fixed, and two reads in one call could swap name and bytes.
                std::string file = in.quoted();
                h.dataFiles.emplace_back(file, in.quoted());
            } else if (key == "file") {
                std::string flag = in.quoted();
                h.argFiles.emplace_back(flag, in.word());
            } else {
                in.fail("unknown header line '" + key + "'");
            }
            in.done();
        }
        fail("the record ends before its 'begin' line (truncated)");
    }

    // Collects inputs in pending until an 'f' line closes the frame. The lines p "go", f 16667, c
    // 3, f 20000 give two frames: the first holds the press and has length 16667, the second holds
    // the ad's closing and has length 20000.
    void body() {
        SessionFrame pending;
        std::string_view line;
        while (next(line)) {
            if (line.empty()) {
                fail("an empty line");
            }
            LineReader in(line.substr(1), m_where);
            if (line[0] == 'f' && (line.size() == 1 || line[1] == ' ')) {
                pending.length = in.number<engine::Micros>(1, engine::toMicros(10));
                in.done();
                m_record.frames.push_back(std::move(pending));
                pending = SessionFrame{};
            } else if (line.rfind("end ", 0) == 0) {
                finish(LineReader(line.substr(4), m_where), std::move(pending));
                return;
            } else if (line.size() >= 2 && line[1] != ' ') {
                // An input line is one kind letter and a space. A known letter on its own does not
                // come here but fails in parseInput for lack of a value.
                fail("unknown line '" + std::string(line.substr(0, 20)) + "'");
            } else {
                pending.inputs.push_back(parseInput(line[0], in));
            }
        }
        fail("the record ends after frame " + std::to_string(m_record.frames.size()) +
             " without its 'end' line (truncated)");
    }

    void finish(LineReader in, SessionFrame pending) {
        std::string how = in.word();
        if (how == "crashed") {
            // The frame that crashed never ended: replay it with the last length.
            if (!pending.inputs.empty() || !m_record.frames.empty()) {
                // With no earlier frame to take a length from, one sixtieth of a second is used.
                // After frames of 16667 and 20000, the added third frame gets 20000.
                pending.length = m_record.frames.empty() ? engine::toMicros(1.0 / 60)
                                                         : m_record.frames.back().length;
                m_record.frames.push_back(std::move(pending));
            }
            m_record.end = SessionEnd::Crashed;
        } else if (how == "finished" || how == "cut") {
            // A count that differs from the 'f' lines read shows missing or extra frames: 'end
            // finished 3' after two frames is damaged.
            auto frames = in.number<uint64_t>(0, UINT64_MAX);
            if (frames != m_record.frames.size()) {
                fail("the record says it has " + std::to_string(frames) + " frames but holds " +
                     std::to_string(m_record.frames.size()));
            }
            m_record.end = how == "cut" ? SessionEnd::Cut : SessionEnd::Finished;
            // Inputs after the last frame are kept only for a finished record; after a cut they
            // are dropped.
            if (m_record.end == SessionEnd::Finished) {
                m_record.trailing = std::move(pending.inputs);
            }
        } else {
            in.fail("expected 'finished', 'cut' or 'crashed', got '" + how + "'");
        }
        in.done();
        if (m_pos < m_text.size()) {
            // Reads one more line just to move m_where on, so the error names the stray line and
            // not the 'end' line.
            next(m_line);
            fail("text after the 'end' line");
        }
    }

    std::string_view m_text;
    const std::string& m_name;
    std::string m_where;
    std::string_view m_line;
    size_t m_pos = 0;
    int m_lineNumber = 0;
    SessionRecord m_record;
};

}  // namespace

SessionRecord parseSessionRecord(std::string_view text, const std::string& name) {
    // Covers callers that pass text directly, and files whose size could not be read beforehand. A
    // text of exactly the cap is still accepted.
    if (text.size() > kSessionCapBytes) {
        throw SessionRecordError(SessionRecordError::Kind::Damaged,
                                 name + ": " + std::to_string(text.size()) +
                                     " bytes, more than the " + std::to_string(kSessionCapBytes) +
                                     " any session record can have");
    }
    return RecordParser(text, name).parse();
}

SessionRecord readSessionRecord(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        throw SessionRecordError(SessionRecordError::Kind::Damaged,
                                 path.string() + ": no such session record");
    }
    auto size = fs::file_size(path, ec);
    // Refuses an oversized file before its bytes are loaded. If the size lookup fails,
    // parseSessionRecord still checks the loaded text.
    if (!ec && size > kSessionCapBytes) {
        throw SessionRecordError(SessionRecordError::Kind::Damaged,
                                 path.string() + ": " + std::to_string(size) +
                                     " bytes, more than the " + std::to_string(kSessionCapBytes) +
                                     " any session record can have");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        throw SessionRecordError(SessionRecordError::Kind::Damaged,
                                 path.string() + ": cannot be read");
    }
    // The temporary string lives until the call returns, and the record owns its strings, so
    // nothing points into the text afterwards.
    return parseSessionRecord(bytes.str(), path.string());
}

std::string formatSessionHeader(const SessionHeader& h) {
    std::string out = std::string(kSessionMagic) + " " + std::to_string(kSessionFormat) + "\n";
    out += "version " + quotedString(h.gameVersion) + "\n";
    // Written without quotes and read back with word(), so it must not be empty or hold a space.
    out += "content " + h.content + "\n";
    out += std::string("mode ") + (h.window ? "window" : "headless") + "\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    out += "scene " + quotedString(h.firstScene) + "\n";
    out += "device " + std::to_string(h.memoryMB) + " " + (h.network ? "1" : "0") + "\n";
    for (const std::string& arg : h.args) {
        out += "arg " + quotedString(arg) + "\n";
    }
    for (const auto& [name, bytes] : h.dataFiles) {
        out += "data " + quotedString(name) + " " + quotedString(bytes) + "\n";
    }
    for (const auto& [flag, hash] : h.argFiles) {
        out += "file " + quotedString(flag) + " " + hash + "\n";
    }
    return out + "begin\n";
}

size_t formatSessionInput(const SessionInput& input, char* out, size_t room) {
    using Kind = SessionInput::Kind;
    LineBuffer line{out, room};
    line.put(static_cast<char>(input.kind));
    line.put(' ');
    switch (input.kind) {
        case Kind::Press:
            line.quoted(input.path);
            break;
        case Kind::Text:
            line.quoted(input.path);
            line.put(' ');
            line.quoted(input.text);
            break;
        case Kind::WindowSize:
            line.printf("%d %d", input.number, input.height);
            break;
        case Kind::Drive:
            // Nine significant digits give every float back exactly.
            line.printf("%.9g %.9g %.9g %d %d", static_cast<double>(input.throttle),
                        static_cast<double>(input.brake), static_cast<double>(input.steer),
                        input.handbrake ? 1 : 0, input.engaged ? 1 : 0);
            break;
        default:
            line.printf("%d", input.number);
            break;
    }
    return line.finish();
}

size_t formatSessionFrame(engine::Micros length, char* out, size_t room) {
    LineBuffer line{out, room};
    line.printf("f %" PRId64, static_cast<int64_t>(length));
    return line.finish();
}

std::string formatSessionEnd(SessionEnd end, uint64_t frames) {
    std::string out = std::string("end ") + endName(end);
    // A crashed record carries no count. finish() reads one only after 'finished' and 'cut' and
    // would refuse it here as unexpected text.
    if (end != SessionEnd::Crashed) {
        out += ' ';
        out += std::to_string(frames);
    }
    return out + "\n";
}

std::string formatSessionRecord(const SessionRecord& record) {
    std::string out = formatSessionHeader(record.header);
    char line[8192];
    for (const SessionFrame& frame : record.frames) {
        for (const SessionInput& input : frame.inputs) {
            // The buffer is not zero-terminated after finish, so append needs the returned length.
            out.append(line, formatSessionInput(input, line, sizeof line));
        }
        out.append(line, formatSessionFrame(frame.length, line, sizeof line));
    }
    for (const SessionInput& input : record.trailing) {
        out.append(line, formatSessionInput(input, line, sizeof line));
    }
    return out + formatSessionEnd(record.end, record.frames.size());
}

namespace {

struct Fnv {
    uint64_t value = 14695981039346656037ULL;
    void add(std::string_view bytes) {
        // Unsigned, so a byte from 0x80 up changes only the low eight bits in the xor. The product
        // wraps at 64 bits, which is defined for unsigned arithmetic and part of the hash.
        for (unsigned char c : bytes) {
            value = (value ^ c) * 1099511628211ULL;
        }
    }
    std::string hex() const {
        // Sixteen digits and the terminator; leading zeros are kept, so every hash has the same
        // length.
        char out[17];
        std::snprintf(out, sizeof out, "%016" PRIx64, value);
        return out;
    }
};

}  // namespace

std::string contentHash(std::string_view bytes) {
    Fnv fnv;
    fnv.add(bytes);
    return fnv.hex();
}

std::string contentIdentity(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            // Relative paths make the identity independent of where the folder lies.
            files.push_back(fs::relative(it->path(), dir, ec));
        }
    }
    // Directory iteration has no fixed order, so without sorting the same files could give
    // different hashes.
    std::sort(files.begin(), files.end());
    Fnv fnv;
    std::vector<char> buffer(1 << 16);
    for (const fs::path& file : files) {
        std::string name = file.generic_string();
        // The extra byte is the name's terminating zero, which separates it from the file's bytes:
        // a file ab holding c and a file a holding bc feed the hash different input.
        fnv.add(std::string_view(name.c_str(), name.size() + 1));
        std::ifstream in(dir / file, std::ios::binary);
        // A short last read sets failbit although its bytes count, hence the gcount test: a file
        // of 100000 bytes arrives as 65536 and then 34464, and the next read gets none and ends
        // the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            fnv.add(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
        }
    }
    return fnv.hex();
}

}  // namespace runtime
