#pragma once
// The console log: plain and error lines, safe to call from any thread. Lines go to stderr, to
// log.txt in the data directory and to the trace. Bytes that are not text (control bytes,
// invalid UTF-8) are escaped on the terminal and in the file. A line that repeats the one before
// is counted rather than written again: the count is said once a second while it goes on and
// when another line comes (the trace keeps every line). log.txt is appended to under the
// writing rule (never through a link, never a FIFO) and rotated at a size: at kRotateBytes it
// becomes log.1.txt, log.1.txt becomes log.2.txt and so on, the oldest of kKeptLogs dropped.

#include <chrono>
#include <mutex>
#include <string>

#include "engine/services/file_writing.hpp"

namespace engine {

class Log {
  public:
    static constexpr off_t kRotateBytes = 1 << 20;
    static constexpr int kKeptLogs = 3;

    Log() = default;
    // Says the count of a repeat not said yet.
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    void openFile(const std::string& path);
    void setEcho(bool echoToStderr) { m_echo = echoToStderr; }
    void info(const std::string& text);
    void error(const std::string& text);
    int errorCount() const;

  private:
    using Clock = std::chrono::steady_clock;

    void write(const char* level, const std::string& text);
    void emit(bool isError, const std::string& text);
    void sayRepeats();
    void appendToFile(const std::string& line);
    void rotate();
    void fileFailed(const std::string& message);

    mutable std::mutex m_mutex;
    AppendFile m_file;
    std::string m_path;
    bool m_echo = true;
    int m_errors = 0;
    // The last line written, and how often it came again since it or its count was said.
    std::string m_last;
    bool m_lastIsError = false;
    int m_repeats = 0;
    Clock::time_point m_repeatsSaid{};
};

}  // namespace engine
