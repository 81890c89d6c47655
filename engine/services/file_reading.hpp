#pragma once
// One way to read every file the game takes from disk (scenes, includes, materials, tuning, run
// scripts, preferences, configuration): regular files only, never blocking on a FIFO or device,
// with a size cap; and JSON parsed with a nesting cap and unique keys checked while it parses,
// so that hostile content becomes one clear message instead of a hang, a crash or an exception.

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ReadLimits {
    std::size_t maxBytes = 16u << 20;
    // False for the game's own files in the data directory: a link there is refused, not read.
    bool followLinks = true;
};

struct FileText {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Unreadable;
    std::string text;
    // What went wrong, ready to follow the file's name: "cannot be read (not a regular file)".
    std::string error;
    // For callers that word the failure themselves: the errno of a failed open, stat or read
    // (EISDIR for a directory), else 0 (a link refused, a file that is not regular or too large);
    // and whether the file was over the size cap. An errno other than ENOENT, ENOTDIR or EISDIR
    // means the file may be fine and only out of reach for now (EACCES, EMFILE, EIO…).
    int systemError = 0;
    bool tooLarge = false;
    bool outOfReach() const {
        return systemError != 0 && systemError != ENOENT && systemError != ENOTDIR &&
               systemError != EISDIR;
    }
    // The machine's fault, not the file's: out of file descriptors or kernel memory.
    bool outOfResources() const {
        return systemError == EMFILE || systemError == ENFILE || systemError == ENOMEM;
    }
    explicit operator bool() const { return status == Status::Ok; }
};

// Throws std::system_error ("cannot read SHOWN: Too many open files") when `file` failed for
// want of resources, so that a loader does not call a good file bad content.
void throwIfOutOfResources(const FileText& file, const std::string& shown);

// Opens without blocking (O_NONBLOCK), checks with fstat that it is a regular file no larger than
// the cap, and reads it whole. A missing file is Status::Missing, anything else wrong Unreadable.
FileText readTextFile(const std::filesystem::path& path, const ReadLimits& limits = {});

struct JsonLimits {
    int maxDepth = 256;
    bool uniqueKeys = true;
};

struct ParsedJson {
    std::optional<nlohmann::json> value;
    // On failure: the JSON pointer of the place ("" for the document) and what was expected.
    std::string pointer;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

// Parses without throwing for any fault of the text; a library error (syntax, a number too
// large for a double) or a breach of the limits is returned as the place and a message. Running
// out of memory is not the text's fault: std::bad_alloc goes through.
ParsedJson parseJson(std::string_view text, const JsonLimits& limits = {});

// At most `maxChars` bytes of `text`, quoted, with control bytes written as \n, \t, \0 or \xNN and
// "…" where it was cut, for messages that quote a bad value.
std::string quotedExcerpt(std::string_view text, std::size_t maxChars = 40);
// `text` with control bytes escaped as quotedExcerpt does and cut to `maxChars`, so that a message
// built from file content stays one readable line.
std::string oneLine(std::string_view text, std::size_t maxChars = 400);
// `text` as a log may print it: control bytes other than line breaks and tabs, and bytes that
// are not valid UTF-8, written as \0 or \xNN; the rest as it is.
std::string printable(std::string_view text);

}  // namespace engine
