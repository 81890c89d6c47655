/*
 * Every line of a record passes through one ring of bytes on its way to the file. create and
 * createIn both end in start, which writes the header straight to the new file before a writer
 * exists. After that, input and endFrame format a line on the stack, append checks it against the
 * size cap, put copies it into the ring and drainLocked empties the ring, on the writer thread or
 * on the caller's. m_mutex guards the ring and the flags that say whether the record has ended.
 * finish can be called again, as the destructor does, without adding a second end line.
 */
#include "runtime/session_recorder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/services/file_writing.hpp"
#include "engine/services/thread_start.hpp"

namespace runtime {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".session";
// Kept free under the cap for the end line.
constexpr size_t kEndRoom = 64;
constexpr size_t kLineRoom = size_t{64} << 10;

// Loops because write may take only part of the bytes. An interrupted call is tried again, while a
// result of 0 counts as failure, so the loop cannot spin without progress.
bool writeAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

std::string newRecordName() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Holds UTC despite its name, so a change of time zone does not disturb the order of the
    // names, which recordsIn sorts by. The process ID separates two runs started in the same
    // second.
    tm local{};
    ::gmtime_r(&now.tv_sec, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp) + "-" + std::to_string(::getpid()) + kSuffix;
}

// YYYYMMDD-HHMMSS-PID.session: only what newRecordName makes is the game's to remove.
bool isOwnRecordName(const std::string& name) {
    const std::size_t stamp = 15;  // YYYYMMDD-HHMMSS
    const std::size_t suffix = std::strlen(kSuffix);
    // The size test comes first so that positions 8 and 15 exist. It also demands at least one
    // digit of process ID: the shortest accepted name has 15 + 1 + 1 + 8 = 25 characters.
    if (name.size() <= stamp + 1 + suffix || name[8] != '-' || name[stamp] != '-' ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < name.size() - suffix; ++i) {
        if (i != 8 && i != stamp && (name[i] < '0' || name[i] > '9')) {
            return false;
        }
    }
    return true;
}

// The game's own records in an open folder, oldest first (their names start with the time);
// regular files only, whatever else the player keeps there stays.
std::vector<std::string> recordsIn(int dirFd) {
    std::vector<std::string> names;
    // closedir also closes the descriptor behind the listing, so it gets a duplicate and the
    // caller's dirFd stays open. A folder that cannot be listed yields no names, and then createIn
    // removes nothing.
    int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0) {
            ::close(listFd);
        }
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        struct stat info {};
        if (isOwnRecordName(name) &&
            ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The ring holds at least 128 KiB, two lines of the greatest length, whatever the limits ask: put
// waits until a whole line fits, which a smaller ring might never allow. The recorder owns fd from
// here on, and finish closes it.
SessionRecorder::SessionRecorder(int fd, fs::path path, Limits limits)
    : m_fd(fd),
      m_path(std::move(path)),
      m_limits(limits),
      m_ring(std::max<size_t>(limits.ringBytes, kLineRoom * 2)),
      m_out(m_ring.size()) {}

namespace {

// Why a record cannot be created at `shown`, for the errno of its open.
std::string createFailure(const std::string& shown, int err, int dirFd, const char* name) {
    // Opening with O_CREAT and O_EXCL reports EEXIST for a symbolic link too, even a dangling one,
    // so the entry itself is examined, unfollowed, to name what is in the way.
    if (err == EEXIST) {
        struct stat info {};
        bool known = ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (known && S_ISDIR(info.st_mode)) {
            return shown + ": a directory, not a file";
        }
        if (known && S_ISLNK(info.st_mode)) {
            return shown + ": a symbolic link, not followed";
        }
        return shown + ": already exists (a record is never written over a file)";
    }
    if (err == ELOOP) {
        return shown + ": a symbolic link, not followed";
    }
    return shown + ": " + engine::errorText(err);
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::start(int dirFd, const std::string& name,
                                                        const fs::path& path,
                                                        const SessionHeader& header,
                                                        std::string& why, Limits limits) {
    int fd = ::openat(dirFd, name.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = createFailure(path.string(), errno, dirFd, name.c_str());
        return nullptr;
    }
    std::string head = formatSessionHeader(header);
    if (int err = engine::writeAllTo(fd, head, path)) {
        why = path.string() + ": writing failed (" + engine::errorText(err) + ")";
        ::close(fd);
        ::unlinkat(dirFd, name.c_str(), 0);
        return nullptr;
    }
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(fd, path, limits));
    // The header bypassed the ring, so it is counted here for append's cap check.
    recorder->m_written = head.size();
    // If the thread cannot start, the file's name is removed first; the recorder's destructor then
    // closes the descriptor as the exception leaves.
    try {
        recorder->startWriter();
    } catch (const std::system_error&) {
        ::unlinkat(dirFd, name.c_str(), 0);
        throw;
    }
    return recorder;
}

std::unique_ptr<SessionRecorder> SessionRecorder::create(const fs::path& path,
                                                         const SessionHeader& header,
                                                         std::string& why, Limits limits) {
    return start(AT_FDCWD, path.string(), path, header, why, limits);
}

std::unique_ptr<SessionRecorder> SessionRecorder::createIn(const fs::path& dir, int keep,
                                                           const SessionHeader& header,
                                                           std::string& why) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        why = dir.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        why =
            dir.string() + ": " + (errno == ELOOP ? "a link, not followed" : std::strerror(errno));
        return nullptr;
    }
    std::vector<std::string> old = recordsIn(dirFd);
    // Leaves room for the new record. With keep = 3 and five old ones, i + 2 < 5 holds for 0, 1
    // and 2, so the three oldest go and two stay. A keep of 0 or 1 removes all the old ones.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep - 1, 0)) < old.size(); ++i) {
        ::unlinkat(dirFd, old[i].c_str(), 0);
    }
    std::string name = newRecordName();
    std::unique_ptr<SessionRecorder> recorder;
    try {
        recorder = start(dirFd, name, dir / name, header, why, Limits{});
    } catch (...) {
        ::close(dirFd);
        throw;
    }
    ::close(dirFd);
    return recorder;
}

SessionRecorder::~SessionRecorder() {
    finish();
}

// A browser page has no writer: its files live in the page, which a worker's writes would wait
// for, so the owner writes the ring out itself as it fills, and nothing waits.
void SessionRecorder::startWriter() {
    if (engine::kMainThreadMayWait) {
        m_writer = engine::startThread("session record writer", [this] { writerLoop(); });
    }
}

void SessionRecorder::put(const char* bytes, size_t length, std::unique_lock<std::mutex>& lock) {
    // With no writer thread nobody else would make room, and the wait below would never end.
    if (!m_writer.joinable() && m_ring.size() - m_size < length) {
        drainLocked();
    }
    m_room.wait(lock, [&] { return m_ring.size() - m_size >= length || m_stop; });
    if (m_ring.size() - m_size < length) {
        return;  // the writer has stopped
    }
    // Wraps at the end of the ring: with 8 bytes, head 6 and length 4, positions 6, 7, 0 and 1 are
    // filled and the head becomes 2.
    for (size_t i = 0; i < length; ++i) {
        m_ring[(m_head + i) % m_ring.size()] = bytes[i];
    }
    m_head = (m_head + length) % m_ring.size();
    m_size += length;
    m_written += length;
    // Waking the writer only past a quarter full, 256 KiB of the default ring, spares a
    // notification for each line; smaller amounts wait for its 50 ms timeout.
    if (m_size > m_ring.size() / 4) {
        if (m_writer.joinable()) {
            m_wake.notify_one();
        } else {
            drainLocked();
        }
    }
}

void SessionRecorder::append(const char* line, size_t length, bool endsFrame) {
    std::unique_lock lock(m_mutex);
    if (m_cut || m_finished || length == 0) {
        return;
    }
    // The end line's room is set aside before accepting a line. With a cap of 1000 and 900 bytes
    // accepted, a 36-byte line still fits (900 + 36 + 64 = 1000), but a 37-byte one cuts the
    // record.
    if (m_written + length + kEndRoom > m_limits.capBytes) {
        // The inputs of a frame that did not end are left out when the record is read.
        std::string end = formatSessionEnd(SessionEnd::Cut, m_frames);
        put(end.data(), end.size(), lock);
        m_cut = true;
        m_wake.notify_one();
        return;
    }
    put(line, length, lock);
    if (endsFrame) {
        ++m_frames;
    }
}

void SessionRecorder::input(const SessionInput& input) {
    char line[kLineRoom];
    // A line that does not fit comes back as length 0, and append then drops the whole input.
    append(line, formatSessionInput(input, line, sizeof line), false);
}

void SessionRecorder::endFrame(engine::Micros length) {
    char line[32];
    append(line, formatSessionFrame(length, line, sizeof line), true);
}

void SessionRecorder::finish() {
    {
        std::unique_lock lock(m_mutex);
        // A cut record already has its end line, so none is added.
        if (!m_finished && !m_cut) {
            std::string end = formatSessionEnd(SessionEnd::Finished, m_frames);
            put(end.data(), end.size(), lock);
        }
        m_finished = true;
        m_stop = true;
    }
    m_wake.notify_one();
    // The writer drains the ring before it looks at m_stop, so once join returns the end line has
    // been handed to writeOut. Only then may the descriptor be closed.
    if (m_writer.joinable()) {
        m_writer.join();
    } else {
        std::lock_guard lock(m_mutex);
        drainLocked();
    }
    if (m_fd >= 0) {
        // A full disk may show only here.
        if (::fsync(m_fd) != 0 && m_writeError == 0 && errno != EINVAL) {
            m_writeError = errno;
        }
        if (::close(m_fd) != 0 && m_writeError == 0) {
            m_writeError = errno;
        }
        m_fd = -1;
    }
}

std::string SessionRecorder::failure() const {
    return m_writeError == 0
               ? ""
               : m_path.string() + ": writing failed (" + engine::errorText(m_writeError) + ")";
}

// After a failed write nothing more goes to the file: the record is broken already.
void SessionRecorder::writeOut(const char* bytes, size_t length) {
    if (m_fd >= 0 && m_writeError == 0 && length > 0) {
        m_writeError = engine::writeAllTo(m_fd, {bytes, length}, m_path);
    }
}

// Writes under the lock, so that a crash handler that gets the lock finds every unwritten
// byte still in the ring. The frame loop waits for it only while a batch goes to the file.
void SessionRecorder::writerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The lock is released while waiting, which is when the frame loop can append. The timeout
        // bounds how long a few quiet lines stay in memory only.
        m_wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return m_size > 0 || m_stop; });
        drainLocked();
        if (m_stop) {
            return;
        }
    }
}

void SessionRecorder::drainLocked() {
    size_t n = m_size;
    // Waiting bytes may wrap, so they go out in up to two pieces. In a ring of 10 with tail 7 and
    // 5 bytes waiting, 3 come from the end and 2 from the start, and the tail becomes 2.
    size_t first = std::min(n, m_ring.size() - m_tail);
    writeOut(m_ring.data() + m_tail, first);
    writeOut(m_ring.data(), n - first);
    m_tail = (m_tail + n) % m_ring.size();
    m_size = 0;
    m_room.notify_all();
}

void SessionRecorder::flushForCrash() {
    // A crash inside the frame loop's own append may hold the lock: wait a little, then go on.
    bool locked = false;
    // Up to 200 tries with 1 ms pauses, about 0.2 seconds; after that it goes on without the lock.
    for (int i = 0; i < 200 && !(locked = m_mutex.try_lock()); ++i) {
        timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    if (m_fd >= 0 && !m_finished) {
        size_t first = std::min(m_size, m_ring.size() - m_tail);
        writeAll(m_fd, m_ring.data() + m_tail, first);
        writeAll(m_fd, m_ring.data(), m_size - first);
        m_size = 0;
        static const char kCrashed[] = "end crashed\n";
        // The cut end is already in the file or was among the ring bytes just written, and a
        // record gets only one end line.
        if (!m_cut) {
            writeAll(m_fd, kCrashed, sizeof kCrashed - 1);
        }
        ::fsync(m_fd);
        // Makes later calls to append, finish or this method add nothing after the crashed end.
        m_finished = true;
    }
    if (locked) {
        m_mutex.unlock();
    }
}

}  // namespace runtime
