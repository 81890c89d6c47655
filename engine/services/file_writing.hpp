#pragma once
// One way to write every file the game leaves on disk (preferences, consent, crash reports,
// analytics, the log, screenshots), the twin of file_reading.hpp:
// - a whole file is written into a new file beside it, created with O_EXCL|O_NOFOLLOW under a
//   name no one can guess, checked after close (and fsynced where it must survive a crash), then
//   renamed over the old one: a planted link is replaced, never followed, and a reader sees the
//   old file or the new one;
// - an append-only file is opened with O_NOFOLLOW|O_NONBLOCK and used only if it is a regular
//   file the game's own user owns, so a link, a FIFO or someone else's file is refused at once.
// Every failure is one message naming the file and the error, ready for the log.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct WriteOptions {
    // fsync the file and its directory before reporting success: for what must survive a crash.
    bool durable = true;
};

// Replaces `path` with `text`. Returns "" on success, else "PATH: what failed (error)"; on failure
// `path` is untouched and no temporary file is left behind. An existing `path` that is neither a
// regular file nor a symlink (a directory, a device, a FIFO) is refused, never replaced.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                const WriteOptions& options = {});

// A name for a new file beside `path`, `NAME.tmp-PID-RANDOM`: no two processes, and no one who
// wants to plant a link there, can know it in advance.
std::filesystem::path uniqueSibling(const std::filesystem::path& path, std::string_view suffix);
// Sixteen hex digits from the system's random source, for names no one can guess.
std::string randomTag();

// Renames `from` to `base`, or to `base-2`, `base-3`, … when that name is taken: never over
// anything that is already there. Returns the name used, or an empty path with `error` set.
std::filesystem::path moveAsideUnique(const std::filesystem::path& from,
                                      const std::filesystem::path& base, std::string& error);

// A file written as a stream (a trace): bytes go into a new file beside `path`, created under the
// rule above; commit() checks the last write and the close, then renames it into place, and a
// file that is not committed is removed. Until then `path` keeps what it held.
class StreamedFile {
  public:
    StreamedFile() = default;
    ~StreamedFile();
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    // Returns "" or the message; what sits at `path` must be nothing, a file or a link.
    std::string open(const std::filesystem::path& path);
    // Buffers `text`, writing whole buffers out; returns "" or the message of a failed write.
    std::string append(std::string_view text);
    std::string flush();
    // Renames the new file into place now, for a file others read as it grows (a trace):
    // from here on `path` is this file, and commit() only finishes it.
    std::string publish();
    // Writes the rest, closes and renames into place; returns "" or the message.
    std::string commit(const WriteOptions& options = {});
    // Removes the new file; `path` is left as it was.
    void abandon();
    bool isOpen() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
    std::filesystem::path m_path;
    std::filesystem::path m_temp;  // empty once published
    std::string m_buffer;
};

// Removes the new files (`NAME.tmp-PID-TAG`) that writes of `file` left beside it when their
// process died before it could rename or remove them. A file is stale when no process has its
// PID, or the one that has it started after the file was last written (the PID was reused).
void removeStaleTemporaries(const std::filesystem::path& file);

// True when both paths name one file: the same path once resolved, or one inode.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// An append-only file (the log, analytics events).
class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens or creates `path` for appending under the rule above. Returns "" or the message.
    std::string open(const std::filesystem::path& path);
    // Appends all of `text`; returns "" or the message.
    std::string append(std::string_view text);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Bytes in the file, as of the last open or append.
    off_t size() const { return m_size; }
    const std::filesystem::path& path() const { return m_path; }

  private:
    int m_fd = -1;
    off_t m_size = 0;
    std::filesystem::path m_path;
};

// Writes all of `text` to an open descriptor, retrying short writes; returns 0 or the errno.
int writeAllTo(int fd, std::string_view text, const std::filesystem::path& path);
std::string errorText(int err);

// Test seam: while set, every write through this rule asks it first and fails with the errno it
// returns (0 lets the write go ahead), as a full disk would.
using WriteFault = std::function<int(const std::filesystem::path& path)>;
void setWriteFaultForTesting(WriteFault fault);

}  // namespace engine
