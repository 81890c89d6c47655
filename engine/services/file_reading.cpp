#include "engine/services/file_reading.hpp"

#include "engine/services/json_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <new>
#include <system_error>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

void escapeByte(std::string& out, unsigned char c) {
    static const char* hex = "0123456789abcdef";
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\0':
            out += "\\0";
            return;
        default:
            break;
    }
    if (c < 0x20 || c == 0x7f) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    } else {
        out += static_cast<char>(c);
    }
}

// Escapes at most `maxChars` bytes, never cutting a UTF-8 sequence in two; true if it cut.
bool escapeInto(std::string& out, std::string_view text, std::size_t maxChars) {
    std::size_t end = std::min(text.size(), maxChars);
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
        --end;
    }
    for (std::size_t i = 0; i < end; ++i) {
        escapeByte(out, static_cast<unsigned char>(text[i]));
    }
    return end < text.size();
}

// Builds the document while it counts depth, checks keys and keeps the pointer of the value
// being read, stopping at the first breach. Each key goes into its object once: the insertion
// itself tells a repeated key, so no set of keys is kept beside the document.
class CheckedSax {
  public:
    CheckedSax(json& root, const JsonLimits& limits) : m_root(root), m_limits(limits) {}

    bool null() { return value() && place(nullptr); }
    bool boolean(bool v) { return value() && place(v); }
    bool number_integer(json::number_integer_t v) { return value() && place(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && place(v); }
    bool number_float(json::number_float_t v, const json::string_t& /*text*/) {
        return value() && place(v);
    }
    // The lexer clears its token before reading the next one, so its text can be moved.
    bool string(json::string_t& v) { return value() && place(std::move(v)); }
    bool binary(json::binary_t& v) { return value() && place(std::move(v)); }

    bool start_object(std::size_t /*size*/) { return open(json::value_t::object); }
    bool start_array(std::size_t /*size*/) { return open(json::value_t::array); }
    bool end_object() {
        m_frames.pop_back();
        return true;
    }
    bool end_array() {
        m_frames.pop_back();
        return true;
    }

    bool key(json::string_t& k) {
        Frame& frame = m_frames.back();
        auto [member, fresh] =
            frame.container->get_ref<json::object_t&>().try_emplace(std::move(k));
        frame.key = &member->first;
        m_member = &member->second;
        if (m_limits.uniqueKeys && !fresh) {
            fail(pointer(), "expected each key once in an object, " + quotedExcerpt(member->first) +
                                " appears twice");
            return false;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const json::exception& e) {
        std::string what = e.what();
        std::size_t at = what.find("] ");
        what = at == std::string::npos ? what : what.substr(at + 2);
        std::size_t last = what.find("; last read: ");
        if (last != std::string::npos) {
            what.erase(last);
        }
        // The token can be a whole multi-megabyte string: quote only its end.
        std::string_view token = lastToken;
        if (token.size() > 40) {
            token.remove_prefix(token.size() - 40);
        }
        fail(pointer(), "not valid JSON: " + what + " (byte " + std::to_string(position) +
                            (lastToken.empty() ? "" : ", near " + quotedExcerpt(token)) + ")");
        return false;
    }

    bool failed() const { return !m_error.empty(); }
    const std::string& errorPointer() const { return m_errorPointer; }
    const std::string& error() const { return m_error; }

  private:
    struct Frame {
        json* container;
        bool array = false;
        std::size_t index = 0;             // of the next element, in an array
        const std::string* key = nullptr;  // the key being read, in an object
    };

    // Every value moves an enclosing array on by one; the pointer names the value being read.
    bool value() {
        if (!m_frames.empty() && m_frames.back().array) {
            ++m_frames.back().index;
        }
        return true;
    }

    // Puts a value where the document expects the next one: the root, the end of the open
    // list, or the member whose key was just read (a repeated key, where allowed, keeps the
    // last value).
    template <class V>
    bool place(V&& v) {
        m_placed = put(json(std::forward<V>(v)));
        return true;
    }
    json* put(json&& v) {
        if (m_frames.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        Frame& frame = m_frames.back();
        if (frame.array) {
            return &frame.container->get_ref<json::array_t&>().emplace_back(std::move(v));
        }
        *m_member = std::move(v);
        return m_member;
    }

    bool open(json::value_t type) {
        value();
        if (static_cast<int>(m_frames.size()) >= m_limits.maxDepth) {
            fail(pointer(), "expected at most " + std::to_string(m_limits.maxDepth) +
                                " levels of nested lists and objects");
            return false;
        }
        place(type);
        m_frames.push_back({m_placed, type == json::value_t::array, 0, nullptr});
        return true;
    }

    static constexpr std::size_t kPointerTokenChars = 60;

    std::string pointer() const {
        std::string out;
        for (const Frame& f : m_frames) {
            if (f.array && f.index != 0) {
                out += '/';
                out += std::to_string(f.index - 1);
            } else if (!f.array && f.key != nullptr) {
                // Shown in a one-line message: control bytes escaped, a long key cut.
                out += '/';
                if (escapeInto(out, escapePointerToken(*f.key), kPointerTokenChars)) {
                    out += "…";
                }
            }
        }
        return out;
    }

    void fail(std::string pointer, std::string what) {
        m_errorPointer = std::move(pointer);
        m_error = std::move(what);
    }

    json& m_root;
    const JsonLimits& m_limits;
    std::vector<Frame> m_frames;
    json* m_member = nullptr;  // the member whose key was read last
    json* m_placed = nullptr;  // the value placed last
    std::string m_errorPointer;
    std::string m_error;
};

}  // namespace

void throwIfOutOfResources(const FileText& file, const std::string& shown) {
    if (file.outOfResources()) {
        throw std::system_error(file.systemError, std::generic_category(), "cannot read " + shown);
    }
}

FileText readTextFile(const std::filesystem::path& path, const ReadLimits& limits) {
    FileText result;
    if (path.native().find('\0') != std::string::npos) {
        result.systemError = EINVAL;
        result.error = "cannot be read (the path holds a NUL byte)";
        return result;
    }
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                             (limits.followLinks ? 0 : O_NOFOLLOW))};
    if (file.fd < 0) {
        int err = errno;
        if (err == ELOOP && !limits.followLinks) {
            result.error = "cannot be read (a symbolic link, not followed)";
            return result;
        }
        result.systemError = err;
        if (err == ENOENT || err == ENOTDIR) {
            result.status = FileText::Status::Missing;
            result.error = "does not exist";
        } else {
            result.error = "cannot be read (" + errnoText(err) + ")";
            result.systemError = err;
        }
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.systemError = errno;
        result.error = "cannot be read (" + errnoText(result.systemError) + ")";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.systemError = S_ISDIR(info.st_mode) ? EISDIR : 0;
        result.error = S_ISDIR(info.st_mode) ? "cannot be read (a directory, not a file)"
                                             : "cannot be read (not a regular file)";
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > limits.maxBytes) {
        result.tooLarge = true;
        result.error = "cannot be read (larger than " + std::to_string(limits.maxBytes) + " bytes)";
        return result;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.systemError = errno;
            result.error = "cannot be read (" + errnoText(result.systemError) + ")";
            return result;
        }
        if (n == 0) {
            break;
        }
        // The file may grow while it is read; the cap holds all the same.
        if (text.size() + static_cast<std::size_t>(n) > limits.maxBytes) {
            result.tooLarge = true;
            result.error =
                "cannot be read (larger than " + std::to_string(limits.maxBytes) + " bytes)";
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileText::Status::Ok;
    result.text = std::move(text);
    return result;
}

namespace {

// The library's destructor lays a tree out on a vector as long as its largest list, which cannot
// be had just after memory ran out. Taking the last leaf off, again and again, needs none.
void releaseWithoutAllocating(json& root) {
    auto lastChild = [](json& node) -> json& {
        if (node.is_array()) {
            return node.get_ref<json::array_t&>().back();
        }
        return std::prev(node.get_ref<json::object_t&>().end())->second;
    };
    auto hasChildren = [](const json& node) { return node.is_structured() && !node.empty(); };
    while (hasChildren(root)) {
        json* parent = &root;
        while (hasChildren(lastChild(*parent))) {
            parent = &lastChild(*parent);
        }
        if (parent->is_array()) {
            parent->get_ref<json::array_t&>().pop_back();
        } else {
            auto& members = parent->get_ref<json::object_t&>();
            members.erase(std::prev(members.end()));
        }
    }
}

}  // namespace

ParsedJson parseJson(std::string_view text, const JsonLimits& limits) {
    ParsedJson result;
    json root;
    CheckedSax sax(root, limits);
    try {
        json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const std::bad_alloc&) {
        releaseWithoutAllocating(root);
        throw;  // the machine's fault, not the text's
    } catch (const std::exception& e) {
        result.error = std::string("not valid JSON: ") + e.what();
        return result;
    }
    if (sax.failed()) {
        result.pointer = sax.errorPointer();
        result.error = sax.error();
        return result;
    }
    result.value = std::move(root);
    return result;
}

std::string quotedExcerpt(std::string_view text, std::size_t maxChars) {
    std::string out = "\"";
    bool cut = escapeInto(out, text, maxChars);
    out += cut ? "\"…" : "\"";
    return out;
}

namespace {

// The length of the valid UTF-8 sequence at `i` (1 to 4), or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid either.
    unsigned char next = length > 1 ? byte(i + 1) : 0;
    if ((length == 2 && lead < 0xc2) || (length == 3 && lead == 0xe0 && next < 0xa0) ||
        (length == 3 && lead == 0xed && next >= 0xa0) ||
        (length == 4 && lead == 0xf0 && next < 0x90) || (length == 4 && lead > 0xf4) ||
        (length == 4 && lead == 0xf4 && next >= 0x90)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = utf8Length(text, i);
        if (c == '\n' || c == '\t' || (length > 1)) {
            out.append(text.substr(i, std::max<std::size_t>(length, 1)));
            i += std::max<std::size_t>(length, 1);
        } else if (length == 1) {
            escapeByte(out, c);
            ++i;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    return out;
}

std::string oneLine(std::string_view text, std::size_t maxChars) {
    std::string out;
    if (escapeInto(out, text, maxChars)) {
        out += "…";
    }
    return out;
}

}  // namespace engine
