#include "engine/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "engine/trace.hpp"

namespace engine {

namespace {

// Only a regular file (or a new one) becomes the log: a FIFO there would block every start.
bool isRegularLogFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

}  // namespace

void Log::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    if (!isRegularLogFile(path)) {
        std::cerr << "error: " << path << " is not a regular file that can be written; "
                  << "logging to the terminal only\n";
        return;
    }
    m_file.open(path, std::ios::app);
}

void Log::info(const std::string& text) {
    write("info", text);
}

void Log::error(const std::string& text) {
    write("error", text);
}

int Log::errorCount() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

void Log::write(const char* level, const std::string& text) {
    {
        std::lock_guard lock(m_mutex);
        bool isError = level[0] == 'e';
        if (isError) {
            ++m_errors;
        }
        if (m_echo) {
            std::cerr << (isError ? "error: " : "") << text << '\n';
        }
        if (m_file.is_open()) {
            m_file << level << ": " << text << '\n';
            m_file.flush();
        }
    }
    if (tracing()) {
        trace("log", {{"level", level}, {"text", text}});
    }
}

}  // namespace engine
