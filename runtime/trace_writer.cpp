/*
 * Sends trace lines to standard output, to a pipe or device, or to a streamed file, with an
 * optional copy in memory. A call to open or enableCaptureOnly picks the sink and the clock, write
 * stamps and sends the lines, and close settles the sink so that another can be opened. A non-null
 * m_out means enabled, even when the lines go elsewhere. Write errors do not throw: they end in
 * fail, which keeps the first one and stops further output until the next open.
 */
#include "runtime/trace_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace runtime {

TraceWriter::~TraceWriter() {
    close();
}

void TraceWriter::open(const std::string& path, const engine::GameClock& clock) {
    // Settles the previous sink while m_path still names it, so a late write error is reported
    // under the right name.
    close();
    m_clock = &clock;
    m_path = path == "-" ? "standard output" : path;
    m_failed = false;
    m_failure.clear();
    if (path == "-") {
        m_out = stdout;
        return;
    }
    struct stat info {};
    // lstat looks at the path itself, not at a link's target. A missing path also takes the file
    // route below.
    bool special = ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
                   !S_ISLNK(info.st_mode) && !S_ISDIR(info.st_mode);
    if (!special) {
        // Published at once: a trace is read while it grows.
        std::string refused = m_file.open(path);
        if (refused.empty()) {
            refused = m_file.publish();
        }
        if (!refused.empty()) {
            throw TraceError(path + ": cannot write the trace (" + detail(refused) + ")");
        }
        m_out = stdout;  // marks the sink enabled; lines go to m_file
        m_toFile = true;
        return;
    }
    // A pipe or a device is written as it is, but never waited on: a FIFO with no reader is
    // refused at once.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        throw TraceError(path + ": cannot write the trace (" +
                         (errno == ENXIO ? std::string("a FIFO with no reader")
                                         : std::string(std::strerror(errno))) +
                         ")");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_out = ::fdopen(fd, "w");
    if (m_out == nullptr) {
        ::close(fd);
        throw TraceError(path + ": cannot write the trace (" + std::strerror(errno) + ")");
    }
    m_ownsFile = true;
}

// What a file-writing message says after the file's name.
std::string TraceWriter::detail(const std::string& message) const {
    // With m_path "run.jsonl", "run.jsonl: disk full" becomes "disk full", so fail does not name
    // the file twice. A message without the prefix is kept whole.
    const std::string prefix = m_path + ": ";
    return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message;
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
    if (m_toFile) {
        // After a failure there is no commit, but the file is still abandoned.
        checkFile(m_failed ? "" : m_file.commit({.durable = false}));
        m_file.abandon();
    } else if (m_out != nullptr && !m_captureOnly) {
        checkStream(m_failed || std::fflush(m_out) == 0);
        // Only a stream opened here is closed; standard output is flushed and left open.
        if (m_ownsFile) {
            checkStream(std::fclose(m_out) == 0);
        }
    }
    m_out = nullptr;
    m_ownsFile = false;
    m_toFile = false;
    m_captureOnly = false;
}

void TraceWriter::write(std::string_view ev, engine::TraceFields fields) {
    std::string text =
        engine::traceLine(m_clock != nullptr ? engine::toSeconds(m_clock->now()) : 0.0,
                          m_clock != nullptr ? m_clock->frame() : 0, ev, fields);
    std::lock_guard lock(m_mutex);
    // The copy has no newline and is taken even when the sink has failed or is closed.
    if (m_capture != nullptr) {
        m_capture->push_back(text);
    }
    if (m_toFile && !m_failed) {
        text += '\n';
        checkFile(m_file.append(text));
    } else if (m_out != nullptr && !m_captureOnly && !m_failed) {
        checkStream(std::fputs(text.c_str(), m_out) != EOF && std::fputc('\n', m_out) != EOF);
    }
}

void TraceWriter::flush() {
    std::lock_guard lock(m_mutex);
    if (m_toFile && !m_failed) {
        checkFile(m_file.flush());
    } else if (m_out != nullptr && !m_captureOnly && !m_failed) {
        checkStream(std::fflush(m_out) == 0);
    }
}

// Called with m_mutex held.
void TraceWriter::checkStream(bool ok) {
    if (!ok) {
        fail(std::strerror(errno));
    }
}

void TraceWriter::checkFile(const std::string& error) {
    if (!error.empty()) {
        fail(detail(error));
    }
}

void TraceWriter::fail(const std::string& reason) {
    // The report runs with m_mutex held, so it must not call write, flush, close or onFailure on
    // this writer.
    if (m_failed) {
        return;
    }
    m_failure = m_path + ": cannot write the trace (" + reason + ")";
    m_failed = true;
    if (m_report) {
        m_report(m_failure);
    }
}

void TraceWriter::onFailure(std::function<void(const std::string&)> report) {
    std::lock_guard lock(m_mutex);
    m_report = std::move(report);
    // A failure from before the registration is told at once.
    if (m_failed && m_report) {
        m_report(m_failure);
    }
}

}  // namespace runtime
