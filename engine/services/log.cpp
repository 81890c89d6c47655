#include "engine/services/log.hpp"

#include <stdio.h>

#include <cerrno>
#include <iostream>

#include "engine/core/trace.hpp"
#include "engine/services/browser_page.hpp"
#include "engine/services/file_reading.hpp"

namespace engine {

namespace {

// log.txt → log.N.txt, log → log.N
std::string rotatedName(const std::string& path, int n) {
    std::filesystem::path p(path);
    std::filesystem::path rotated = p.parent_path() / (p.stem().string() + "." + std::to_string(n));
    rotated += p.extension();
    return rotated.string();
}

}  // namespace

Log::~Log() {
    std::lock_guard lock(m_mutex);
    sayRepeats();
}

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
    {
        std::lock_guard lock(m_mutex);
        bool isError = level[0] == 'e';
        if (isError) {
            ++m_errors;
        }
        std::string shown = printable(text);
        if (shown == m_last && isError == m_lastIsError) {
            ++m_repeats;
            if (Clock::now() - m_repeatsSaid >= std::chrono::seconds(1)) {
                sayRepeats();
            }
        } else {
            sayRepeats();
            emit(isError, shown);
            m_last = std::move(shown);
            m_lastIsError = isError;
            m_repeatsSaid = Clock::now();
        }
    }
    if (tracing()) {
        trace("log", {{"level", level}, {"text", text}});
    }
}

void Log::emit(bool isError, const std::string& text) {
    // A browser page shows the line on its console at its level; elsewhere it goes to stderr.
    if (m_echo && !browser_page::echoLogLine(text, isError)) {
        std::cerr << (isError ? "error: " : "") << text << '\n';
    }
    if (m_file.isOpen()) {
        appendToFile(std::string(isError ? "error" : "info") + ": " + text + '\n');
        if (isError) {
            browser_page::dataWritten();  // an error is kept even if the tab is closed next
        }
    }
}

void Log::sayRepeats() {
    if (m_repeats > 0) {
        emit(m_lastIsError, "(the line above came " + std::to_string(m_repeats) + " more time" +
                                (m_repeats == 1 ? "" : "s") + ")");
        m_repeats = 0;
    }
    m_repeatsSaid = Clock::now();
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

// Each older log moves one name on, the oldest replaced. rename replaces a name itself, never
// what a link there points at; the fresh log.txt is opened under the same rule as the first.
void Log::rotate() {
    m_file.close();
    for (int n = kKeptLogs - 1; n >= 1; --n) {
        if (::rename(rotatedName(m_path, n).c_str(), rotatedName(m_path, n + 1).c_str()) != 0 &&
            errno != ENOENT) {
            fileFailed(rotatedName(m_path, n) + ": cannot rotate to " + rotatedName(m_path, n + 1) +
                       " (" + errorText(errno) + ")");
            return;
        }
    }
    if (::rename(m_path.c_str(), rotatedName(m_path, 1).c_str()) != 0) {
        fileFailed(m_path + ": cannot rotate to " + rotatedName(m_path, 1) + " (" +
                   errorText(errno) + ")");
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
