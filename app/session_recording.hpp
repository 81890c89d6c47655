#pragma once
// Recording a run: the record's header from the command line and the data folder as the run
// finds them, where the record goes (--record FILE, else a window run's sessions/ folder,
// keeping the last five), the system that ends each frame's lines, and the crash hook that
// keeps the record beside a crash report.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "runtime/runtime.hpp"
#include "runtime/session_recorder.hpp"

namespace app {

constexpr int kSessionsKept = 5;

// The arguments a replay needs to rebuild the run: all but those about output and pacing.
std::vector<std::string> replayedArguments(const std::vector<std::string>& args);

// The hash a record keeps of a file an argument names (--script, --ads-config): read as a
// regular file with a size cap, never waiting on a FIFO; "missing" when it cannot be read.
std::string argumentFileHash(const std::filesystem::path& path);

// The header for a run with these options, read before the run touches its data folder.
runtime::SessionHeader sessionHeader(const Options& options, const std::vector<std::string>& args,
                                     const std::filesystem::path& contentDir,
                                     const std::filesystem::path& dataDir, bool window,
                                     const std::string& firstScene);

// Opens the record, or null (with one error line on `err`) when none is wanted or it cannot be
// made; the game runs on either way.
std::unique_ptr<runtime::SessionRecorder> startRecording(const Options& options,
                                                         const runtime::SessionHeader& header,
                                                         const std::filesystem::path& dataDir,
                                                         bool window, std::ostream& err);

// Ends each frame's lines with the length the frame loop gives the frame.
class FrameRecorder : public runtime::System {
  public:
    FrameRecorder(runtime::Runtime& rt, runtime::SessionRecorder& recorder)
        : m_rt(rt), m_recorder(recorder) {}
    void render(runtime::World&) override;

  private:
    runtime::Runtime& m_rt;
    runtime::SessionRecorder& m_recorder;
    bool m_quitRecorded = false;
};

// While set, a crash report keeps this record beside it; null to let go before it closes.
void keepRecordOnCrash(runtime::SessionRecorder* recorder);

}  // namespace app
