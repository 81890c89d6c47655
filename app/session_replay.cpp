/*
 * Turns a session record back into a run, in stages that follow one another. prepare loads the
 * record into m_player and replaces the caller's options, fillDataFolder writes into the folder
 * those options name, and playReplayHeadless steps a runtime to the last recorded frame. header()
 * dereferences m_player, so it may be used only once prepare has got past its checks. A stage that
 * can fail prints one message and returns an exit status; an empty optional means carry on.
 */
#include "app/session_replay.hpp"

#include <stdlib.h>

#include <iostream>
#include <set>

#include "app/game.hpp"
#include "app/session_data_files.hpp"
#include "app/session_recording.hpp"
#include "app/version.hpp"
#include "engine/services/file_reading.hpp"
#include "render/input/player_input.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// What a replay's own command line may say besides --replay: where its output goes.
const std::set<std::string> kReplayFlagsWithValue = {"--replay", "--to-script", "--trace",
                                                     "--data-dir"};
const std::set<std::string> kReplayFlags = {"--headless", "--frame-stats"};

// Returns the first argument a replay does not take. A flag's value is skipped unread: for
// "--replay a.rec --seed 7" the loop passes over a.rec and returns "--seed".
std::optional<std::string> unexpectedReplayFlag(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (kReplayFlagsWithValue.count(args[i]) != 0) {
            ++i;
        } else if (kReplayFlags.count(args[i]) == 0) {
            return args[i];
        }
    }
    return std::nullopt;
}

}  // namespace

// m_scratch is set only for a folder made by chooseDataFolder, so one named with --data-dir is
// never deleted. The error_code form keeps a failed removal from throwing out of the destructor.
Replay::~Replay() {
    if (!m_scratch.empty()) {
        std::error_code ec;
        fs::remove_all(m_scratch, ec);
    }
}

std::optional<int> Replay::prepare(const std::vector<std::string>& args, Options& options,
                                   const fs::path& contentDir) {
    if (auto flag = unexpectedReplayFlag(args)) {
        std::cerr << "wildcargo: --replay: '" << *flag
                  << "' cannot be given to a replay: the run's own arguments are in the record "
                     "(a replay takes only --headless, --trace, --data-dir, --frame-stats and "
                     "--to-script)\n";
        return kExitUsage;
    }
    runtime::SessionRecord record;
    try {
        record = runtime::readSessionRecord(options.replay);
    } catch (const runtime::SessionRecordError& e) {
        bool foreign = e.kind() == runtime::SessionRecordError::Kind::Foreign;
        std::cerr << "wildcargo: --replay: " << (foreign ? "" : "the record is damaged: ")
                  << e.what() << "\n";
        return foreign ? kExitUsage : kExitContent;
    }
    if (record.header.gameVersion != kVersionText) {
        std::cerr << "wildcargo: --replay: " << options.replay << " was recorded by '"
                  << record.header.gameVersion << "'; this is '" << kVersionText
                  << "', which cannot replay it\n";
        return kExitUsage;
    }
    std::string content = runtime::contentIdentity(contentDir);
    if (record.header.content != content) {
        std::cerr << "wildcargo: --replay: " << options.replay
                  << " was recorded on other content (identity " << record.header.content
                  << "; the content in " << contentDir.string() << " is " << content << ")\n";
        return kExitUsage;
    }
    // The record is moved away here; from now on it is read through header() and player().
    m_player = std::make_unique<runtime::SessionPlayer>(std::move(record));
    // A script needs neither the recorded options nor a data folder, so `options` stays as the
    // caller gave it and no scratch folder is made.
    if (!options.toScript.empty()) {
        return std::nullopt;
    }
    // This goes before chooseDataFolder, because it replaces the whole of `options`, including the
    // dataDir that the next call fills in.
    if (auto status = rebuildOptions(options)) {
        return status;
    }
    return chooseDataFolder(options);
}

std::optional<int> Replay::rebuildOptions(Options& options) {
    Options recorded;
    try {
        recorded = parseCommandLine(header().args);
    } catch (const UsageError& e) {
        std::cerr << "wildcargo: --replay: the record is damaged: " << options.replay
                  << ": its arguments do not parse: " << e.what() << "\n";
        return kExitContent;
    }
    // A file recorded as "missing" matches as long as it still cannot be read.
    for (const auto& [flag, hash] : header().argFiles) {
        const std::string& path = flag == "--script" ? recorded.script : recorded.adsConfig;
        if (argumentFileHash(path) != hash) {
            std::cerr << "wildcargo: --replay: " << flag << " " << path
                      << " is not the file the record was made with (it changed or is gone)\n";
            return kExitUsage;
        }
    }
    // Output and pacing follow the replay's own command line. replayedArguments left these flags
    // out of the record, so the parsed options hold no values for them.
    recorded.headless = options.headless;
    recorded.trace = options.trace;
    recorded.dataDir = options.dataDir;
    recorded.frameStats = options.frameStats;
    recorded.replay = options.replay;
    // The header holds the values the run really used, which its arguments may not name. A run
    // without a memory option on a 4096 MB machine is replayed with 4096, whatever this machine
    // has.
    recorded.seed = header().seed;
    recorded.memoryMB = header().memoryMB;
    recorded.offline = !header().network;
    // Assigned last, so a failure above leaves the caller's options as they were.
    options = recorded;
    return std::nullopt;
}

// A scratch folder unless --data-dir names one; nothing is written there yet.
std::optional<int> Replay::chooseDataFolder(Options& options) {
    if (options.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "wildcargo-replay-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in `pattern`, which is why the string is
        // used as the path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "wildcargo: --replay: cannot make a scratch data folder in "
                      << fs::temp_directory_path().string() << "\n";
            return kExitUsage;
        }
        m_scratch = pattern;
        options.dataDir = pattern;
    }
    return std::nullopt;
}

// The run starts from the data files it found; those it did not find are not there either.
// Called with the data folder's lock held. Every file is written under the writing rule, so a
// failure leaves what was there and ends the replay before it starts.
std::optional<int> Replay::fillDataFolder(const Options& options) {
    std::string failure = giveRecordedDataFiles(header(), options.dataDir);
    if (!failure.empty()) {
        std::cerr << "wildcargo: --replay: the data folder cannot be given the recorded files: "
                  << engine::oneLine(failure) << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

void playReplayHeadless(runtime::Runtime& rt, render::PlayerInput& input,
                        const runtime::SessionPlayer& player) {
    // With three recorded frames and a clock that starts at 0, the steps run at frames 0, 1 and 2.
    // A trace that can no longer be written ends the loop early too.
    while (rt.engine().clock.frame() < player.frames() && !rt.quitRequested() &&
           !rt.traceWriter().failed()) {
        // The recorded input has to be in place before the step that consumes it.
        input.replayBeforeStep(rt);
        rt.step();
    }
}

}  // namespace app
