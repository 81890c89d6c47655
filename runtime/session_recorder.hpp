#pragma once
// Writes a session record while the game runs. The frame loop only copies each line into a
// ring allocated up front; a writer thread moves the ring to the file (in a browser page, the
// frame loop itself as the ring fills). At the size cap the record gets its "cut" end and
// recording stops; the game goes on. On a crash, the handler writes what the ring still holds
// and a "crashed" end with write(2) alone.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/session_record.hpp"

namespace runtime {

class SessionRecorder {
  public:
    struct Limits {
        size_t capBytes = kSessionCapBytes;
        size_t ringBytes = size_t{1} << 20;
    };

    // Creates `path` anew (never through a link, never over a file) and writes the header;
    // null with `why` set when it cannot.
    static std::unique_ptr<SessionRecorder> create(const std::filesystem::path& path,
                                                   const SessionHeader& header, std::string& why,
                                                   Limits limits);
    static std::unique_ptr<SessionRecorder> create(const std::filesystem::path& path,
                                                   const SessionHeader& header, std::string& why) {
        return create(path, header, why, Limits{});
    }
    // A new record in `dir` (made if missing, not followed if a link), named after the time
    // and process; the oldest records there go so that at most `keep` remain with it.
    static std::unique_ptr<SessionRecorder> createIn(const std::filesystem::path& dir, int keep,
                                                     const SessionHeader& header, std::string& why);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Frame-loop side; no allocation.
    void input(const SessionInput& input);
    void endFrame(engine::Micros length);
    // Writes the end line, drains the ring and closes the file.
    void finish();

    const std::filesystem::path& path() const { return m_path; }
    // After finish(): "" if every byte reached the disk, else "PATH: writing failed (reason)".
    std::string failure() const;
    bool cut() const { return m_cut; }
    uint64_t frames() const { return m_frames; }

    // Async-signal-safe: writes the ring's unwritten bytes and a "crashed" end, then syncs.
    void flushForCrash();

  private:
    SessionRecorder(int fd, std::filesystem::path path, Limits limits);
    // Creates `name` in the open folder `dirFd` (AT_FDCWD for a path) and starts its writer.
    static std::unique_ptr<SessionRecorder> start(int dirFd, const std::string& name,
                                                  const std::filesystem::path& path,
                                                  const SessionHeader& header, std::string& why,
                                                  Limits limits);
    void append(const char* line, size_t length, bool endsFrame);
    void put(const char* bytes, size_t length, std::unique_lock<std::mutex>& lock);
    void writerLoop();
    void writeOut(const char* bytes, size_t length);
    void startWriter();
    // Writes what the ring holds to the file; m_mutex held.
    void drainLocked();

    int m_fd;
    std::filesystem::path m_path;
    Limits m_limits;
    std::vector<char> m_ring;
    std::vector<char> m_out;  // the writer's copy
    size_t m_head = 0;        // next byte to fill
    size_t m_tail = 0;        // next byte to write
    size_t m_size = 0;        // bytes waiting
    size_t m_written = 0;     // bytes accepted so far, header included
    uint64_t m_frames = 0;
    bool m_cut = false;
    bool m_finished = false;
    bool m_stop = false;
    int m_writeError = 0;  // the errno of the first failed write, sync or close
    std::mutex m_mutex;
    std::condition_variable m_wake, m_room;
    std::thread m_writer;
};

}  // namespace runtime
