#include "runtime/trace_writer.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace runtime {

TraceWriter::~TraceWriter() {
    close();
}

void TraceWriter::open(const std::string& path, const engine::GameClock& clock) {
    close();
    m_clock = &clock;
    m_path = path == "-" ? "standard output" : path;
    m_failed = false;
    m_failure.clear();
    if (path == "-") {
        m_out = stdout;
        return;
    }
    m_out = std::fopen(path.c_str(), "w");
    if (m_out == nullptr) {
        throw TraceError(path + ": cannot write the trace (" + std::strerror(errno) + ")");
    }
    m_ownsFile = true;
}

void TraceWriter::enableCaptureOnly(const engine::GameClock& clock,
                                    std::vector<std::string>* lines) {
    close();
    m_clock = &clock;
    m_capture = lines;
    m_captureOnly = true;
    m_out = stdout;  // marks the sink enabled; nothing is written there
}

void TraceWriter::close() {
    std::lock_guard lock(m_mutex);
    if (m_out != nullptr && !m_captureOnly) {
        checkStream(m_failed || std::fflush(m_out) == 0);
        if (m_ownsFile) {
            checkStream(std::fclose(m_out) == 0);
        }
    }
    m_out = nullptr;
    m_ownsFile = false;
    m_captureOnly = false;
}

void TraceWriter::write(std::string_view ev, engine::TraceFields fields) {
    std::string text =
        engine::traceLine(m_clock != nullptr ? engine::toSeconds(m_clock->now()) : 0.0,
                          m_clock != nullptr ? m_clock->frame() : 0, ev, fields);
    std::lock_guard lock(m_mutex);
    if (m_capture != nullptr) {
        m_capture->push_back(text);
    }
    if (m_out != nullptr && !m_captureOnly && !m_failed) {
        checkStream(std::fputs(text.c_str(), m_out) != EOF && std::fputc('\n', m_out) != EOF);
    }
}

void TraceWriter::flush() {
    std::lock_guard lock(m_mutex);
    if (m_out != nullptr && !m_captureOnly && !m_failed) {
        checkStream(std::fflush(m_out) == 0);
    }
}

// Called with m_mutex held.
void TraceWriter::checkStream(bool ok) {
    if (ok || m_failed) {
        return;
    }
    m_failure = m_path + ": cannot write the trace (" + std::strerror(errno) + ")";
    m_failed = true;
    if (m_report) {
        m_report(m_failure);
    }
}

void TraceWriter::onFailure(std::function<void(const std::string&)> report) {
    std::lock_guard lock(m_mutex);
    m_report = std::move(report);
    if (m_failed && m_report) {
        m_report(m_failure);
    }
}

}  // namespace runtime
