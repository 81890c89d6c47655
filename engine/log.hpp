#pragma once
// The console log: plain and error lines, safe to call from any thread. Lines go to stderr, to
// log.txt in the data directory and to the trace.

#include <fstream>
#include <mutex>
#include <string>

namespace engine {

class Log {
  public:
    Log() = default;
    void openFile(const std::string& path);
    void setEcho(bool echoToStderr) { m_echo = echoToStderr; }
    void info(const std::string& text);
    void error(const std::string& text);
    int errorCount() const;

  private:
    void write(const char* level, const std::string& text);

    mutable std::mutex m_mutex;
    std::ofstream m_file;
    bool m_echo = true;
    int m_errors = 0;
};

}  // namespace engine
