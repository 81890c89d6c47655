#pragma once
// The console log: plain and error lines, safe to call from any thread. Lines go to stderr, to
// log.txt in the data directory and to the trace. log.txt is appended to under the writing rule
// (never through a link, never a FIFO) and rotated at a size: at kRotateBytes it becomes
// log.1.txt, replacing the one before, so the two together stay bounded.

#include <mutex>
#include <string>

#include "engine/file_writing.hpp"

namespace engine {

class Log {
  public:
    static constexpr off_t kRotateBytes = 1 << 20;

    Log() = default;
    void openFile(const std::string& path);
    void setEcho(bool echoToStderr) { m_echo = echoToStderr; }
    void info(const std::string& text);
    void error(const std::string& text);
    int errorCount() const;

  private:
    void write(const char* level, const std::string& text);
    void appendToFile(const std::string& line);
    void rotate();
    void fileFailed(const std::string& message);

    mutable std::mutex m_mutex;
    AppendFile m_file;
    std::string m_path;
    bool m_echo = true;
    int m_errors = 0;
};

}  // namespace engine
