#include "app/session_recording.hpp"
#include "app/session_data_files.hpp"
#include "app/version.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>

#include "engine/services/device.hpp"
#include "engine/services/file_reading.hpp"
#include "sdk/crash_reports.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// A data file larger than this is no file the game wrote; the record leaves it out.
constexpr size_t kDataFileLimit = size_t{1} << 20;

// Flags about where output goes or how fast the run goes, with whether each takes a value.
const std::set<std::string> kOutputFlagsWithValue = {"--record", "--trace", "--data-dir",
                                                     "--screenshot", "--until"};
const std::set<std::string> kOutputFlags = {"--headless", "--frame-stats"};
// Flags that name a file whose bytes shape the run.
const char* const kFileFlags[] = {"--script", "--ads-config"};

// A data file of the run, as the record keeps it: a regular file (not through a link, never
// waiting on a FIFO) of at most `limit` bytes; nothing when it is not one.
std::optional<std::string> dataFileBytes(const fs::path& path) {
    engine::FileText file =
        engine::readTextFile(path, {.maxBytes = kDataFileLimit, .followLinks = false});
    return file ? std::optional<std::string>(std::move(file.text)) : std::nullopt;
}

// The scene a run without --scene opens: the first of the build order.
std::string firstOfBuildOrder(const fs::path& contentDir) {
    engine::FileText file = engine::readTextFile(contentDir / "scenes" / "index.json");
    engine::ParsedJson index = engine::parseJson(file ? file.text : "");
    if (index && index.value->is_object() && index.value->contains("scenes") &&
        (*index.value)["scenes"].is_array() && !(*index.value)["scenes"].empty() &&
        (*index.value)["scenes"][0].is_string()) {
        return (*index.value)["scenes"][0].get<std::string>();
    }
    return "";
}

// The record a crash keeps, and its path for the signal handler (no allocation there).
std::atomic<runtime::SessionRecorder*> g_crashRecorder{nullptr};
char g_crashRecordPath[4096] = {};

bool copyFile(const char* from, int dirFd, const char* name) {
    int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    int out = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buffer[4096];
    ssize_t n = 0;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) > 0) {
        ok = ::write(out, buffer, static_cast<size_t>(n)) == n;
    }
    if (out >= 0) {
        ::fsync(out);
        ::close(out);
    }
    ::close(in);
    return ok && n == 0;
}

// Async-signal-safe: the recorder's flush, then a hard link (or a copy across file systems)
// created anew beside the report.
bool keepBeside(int dirFd, const char* name) {
    runtime::SessionRecorder* recorder = g_crashRecorder.load();
    if (recorder == nullptr || g_crashRecordPath[0] == '\0') {
        return false;
    }
    recorder->flushForCrash();
    if (::linkat(AT_FDCWD, g_crashRecordPath, dirFd, name, 0) == 0) {
        return true;
    }
    return errno != EEXIST && copyFile(g_crashRecordPath, dirFd, name);
}

const char* currentRecord() {
    return g_crashRecorder.load() != nullptr ? g_crashRecordPath : nullptr;
}

}  // namespace

std::string argumentFileHash(const fs::path& path) {
    engine::FileText file = engine::readTextFile(path, {.maxBytes = size_t{64} << 20});
    return file ? runtime::contentHash(file.text) : "missing";
}

std::vector<std::string> replayedArguments(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        if (kOutputFlagsWithValue.count(args[i]) != 0) {
            ++i;
        } else if (kOutputFlags.count(args[i]) == 0) {
            kept.push_back(args[i]);
        }
    }
    return kept;
}

runtime::SessionHeader sessionHeader(const Options& options, const std::vector<std::string>& args,
                                     const fs::path& contentDir, const fs::path& dataDir,
                                     bool window, const std::string& firstScene) {
    runtime::SessionHeader header;
    header.gameVersion = kVersionText;
    header.content = runtime::contentIdentity(contentDir);
    header.window = window;
    header.seed = options.seed;
    header.firstScene = firstScene.empty() ? firstOfBuildOrder(contentDir) : firstScene;
    header.memoryMB = options.memoryMB.value_or(engine::Device::systemMemoryMB());
    header.network = !options.offline;
    header.args = replayedArguments(args);
    for (const char* name : kSessionDataFiles) {
        if (std::optional<std::string> bytes = dataFileBytes(dataDir / name)) {
            header.dataFiles.emplace_back(name, std::move(*bytes));
        }
    }
    for (size_t i = 0; i + 1 < header.args.size(); ++i) {
        for (const char* flag : kFileFlags) {
            if (header.args[i] == flag) {
                // Kept whole, so that a replay finds the file from any folder (a crash record
                // is replayed from the data directory).
                std::error_code ec;
                fs::path whole = fs::absolute(header.args[i + 1], ec);
                if (!ec) {
                    header.args[i + 1] = whole.lexically_normal().string();
                }
                header.argFiles.emplace_back(flag, argumentFileHash(header.args[i + 1]));
            }
        }
    }
    return header;
}

std::unique_ptr<runtime::SessionRecorder> startRecording(const Options& options,
                                                         const runtime::SessionHeader& header,
                                                         const fs::path& dataDir, bool window,
                                                         std::ostream& err) {
    std::string why;
    std::unique_ptr<runtime::SessionRecorder> recorder;
    if (!options.record.empty()) {
        recorder = runtime::SessionRecorder::create(options.record, header, why);
    } else if (window && options.replay.empty() && options.screenshot.empty()) {
        // A screenshot run is a picture, not a play session.
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        recorder =
            runtime::SessionRecorder::createIn(dataDir / "sessions", kSessionsKept, header, why);
    } else {
        return nullptr;
    }
    if (!recorder) {
        err << "wildcargo: --record: the session record cannot be written: " << why
            << "; the game runs without one\n";
    }
    return recorder;
}

// A quit is kept in the frame the game was asked to quit in: a signal's quit has no input of its
// own that a replay could give again.
void FrameRecorder::render(runtime::World&) {
    if (!m_quitRecorded && m_rt.engine().app.quitRequested()) {
        m_quitRecorded = true;
        runtime::SessionInput quit;
        quit.kind = runtime::SessionInput::Kind::Quit;
        m_recorder.input(quit);
    }
    m_recorder.endFrame(m_rt.frameLength());
}

void keepRecordOnCrash(runtime::SessionRecorder* recorder) {
    if (recorder == nullptr) {
        g_crashRecorder = nullptr;
        sdk::CrashReports::setSessionRecordHook({});
        return;
    }
    std::error_code ec;
    std::string path = fs::absolute(recorder->path(), ec).string();
    if (ec || path.size() >= sizeof g_crashRecordPath) {
        return;
    }
    std::memcpy(g_crashRecordPath, path.c_str(), path.size() + 1);
    g_crashRecorder = recorder;
    sdk::CrashReports::setSessionRecordHook({keepBeside, currentRecord});
}

}  // namespace app
