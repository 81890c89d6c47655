#pragma once
// Writes the trace as JSON Lines: every line has `t` (game seconds), `f` (frame) and `ev`,
// then the fields of the effect, in the order they were given.

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/trace.hpp"
#include "engine/services/file_writing.hpp"
#include "engine/services/game_clock.hpp"

namespace runtime {

// The trace file could not be opened.
class TraceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TraceWriter : public engine::TraceSink {
  public:
    TraceWriter() = default;
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // "-" writes to standard output; a pipe or device at PATH is written as it is (a FIFO
    // with no reader is refused, not waited on); a file goes into a new file renamed over PATH
    // at once (so it can be read as it grows). Throws TraceError when it cannot be opened.
    void open(const std::string& path, const engine::GameClock& clock);
    void close();

    // After a failed write, flush or close nothing more is written; `report` is told once,
    // with "PATH: cannot write the trace (reason)", and the run is expected to end.
    void onFailure(std::function<void(const std::string&)> report);
    bool failed() const { return m_failed; }

    bool enabled() const override { return m_out != nullptr; }
    void write(std::string_view ev, engine::TraceFields fields) override;
    void flush();

    // Keeps every line in memory as well, for tests that read the trace back.
    void captureTo(std::vector<std::string>* lines) { m_capture = lines; }
    void enableCaptureOnly(const engine::GameClock& clock, std::vector<std::string>* lines);

  private:
    void checkStream(bool ok);
    void checkFile(const std::string& error);
    void fail(const std::string& reason);
    std::string detail(const std::string& message) const;

    std::mutex m_mutex;
    std::string m_path;
    std::atomic<bool> m_failed = false;
    std::string m_failure;
    std::function<void(const std::string&)> m_report;
    std::FILE* m_out = nullptr;
    bool m_ownsFile = false;
    // A file is written into a new one beside it, renamed into place as it opens.
    engine::StreamedFile m_file;
    bool m_toFile = false;
    bool m_captureOnly = false;
    const engine::GameClock* m_clock = nullptr;
    std::vector<std::string>* m_capture = nullptr;
};

}  // namespace runtime
