#include "engine/log.hpp"

#include <iostream>

#include "engine/trace.hpp"

namespace engine {

void Log::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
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
