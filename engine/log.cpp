#include "engine/log.hpp"

#include <stdio.h>

#include <iostream>

#include "engine/browser_page.hpp"
#include "engine/trace.hpp"

namespace engine {

namespace {

// log.txt → log.1.txt, log → log.1
std::string rotatedName(const std::string& path) {
    std::filesystem::path p(path);
    std::filesystem::path rotated = p.parent_path() / (p.stem().string() + ".1");
    rotated += p.extension();
    return rotated.string();
}

}  // namespace

void Log::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_path = path;
    if (std::string refused = m_file.open(path); !refused.empty()) {
        std::cerr << "error: " << refused << "; logging to the terminal only\n";
    }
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
    const bool isError = level[0] == 'e';
    // A page's console takes the line from its own thread: outside the lock, so that the page
    // never waits for a worker that is waiting for it.
    bool echoed = false;
    if (m_echo) {
        echoed = browser_page::echoLogLine(text, isError);
    }
    {
        std::lock_guard lock(m_mutex);
        if (isError) {
            ++m_errors;
        }
        if (m_echo && !echoed) {
            std::cerr << (isError ? "error: " : "") << text << '\n';
        }
        if (m_file.isOpen()) {
            appendToFile(std::string(level) + ": " + text + '\n');
            if (isError) {
                browser_page::dataWritten();  // an error is kept even if the tab is closed next
            }
        }
    }
    if (tracing()) {
        trace("log", {{"level", level}, {"text", text}});
    }
}

void Log::appendToFile(const std::string& line) {
    if (m_file.size() > 0 && m_file.size() + static_cast<off_t>(line.size()) > kRotateBytes) {
        rotate();
        if (!m_file.isOpen()) {
            return;
        }
    }
    if (std::string failed = m_file.append(line); !failed.empty()) {
        fileFailed(failed);
    }
}

// rename replaces log.1.txt itself, never what a link there points at; the fresh log.txt is
// opened under the same rule as the first.
void Log::rotate() {
    m_file.close();
    if (::rename(m_path.c_str(), rotatedName(m_path).c_str()) != 0) {
        fileFailed(m_path + ": cannot rotate to " + rotatedName(m_path) + " (" + errorText(errno) +
                   ")");
        return;
    }
    if (std::string refused = m_file.open(m_path); !refused.empty()) {
        fileFailed(refused);
    }
}

// Said once, on the terminal: the file it would be said in is what failed.
void Log::fileFailed(const std::string& message) {
    m_file.close();
    std::cerr << "error: " << message << "; logging to the terminal only\n";
}

}  // namespace engine
