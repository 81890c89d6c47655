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
