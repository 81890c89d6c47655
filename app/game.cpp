#include "app/game.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <system_error>

#include "app/ad_services.hpp"
#include "app/autoplay.hpp"
#include "app/campaign_autoplay.hpp"
#include "app/class_description.hpp"
#include "app/command_line.hpp"
#include "app/data_location.hpp"
#include "app/game_classes.hpp"
#include "app/instance_lock.hpp"
#include "app/quit_signals.hpp"
#include "app/replay_script.hpp"
#include "app/session_recording.hpp"
#include "app/session_replay.hpp"
#include "app/system_table.hpp"
#include "app/systems.hpp"
#include "app/version.hpp"
#include "app/window_run.hpp"
#include "audio/install_audio.hpp"
#include "engine/analytics_sdk.hpp"
#include "engine/file_reading.hpp"
#include "engine/file_writing.hpp"
#include "engine/out_of_memory.hpp"
#include "engine/preference_store.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/player_tag.hpp"
#include "physics/vehicle_tuning.hpp"
#include "render/input/script_input.hpp"
#include "render/platform/frame_stats.hpp"
#include "runtime/content_check.hpp"
#include "runtime/runtime.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

// Where the build (or the install) puts the textures it made.
fs::path texturesDir() {
    return installedDataRoot() / "textures";
}

fs::path dataDir(const Options& options) {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return fs::path(xdg) / "wildcargo";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "wildcargo";
}

// Objects the splash scene keeps across loads; a run that opens another scene first makes
// them all the same.
const char* kSurvivorPrefabs[] = {"prefabs/ads_manager.json"};
// What --no-ads keeps out of every scene: the ads manager and its consent companion.
const char* kAdsPartKinds[] = {"AdsManager", "UmpManager"};

std::optional<int> loadScript(const Options& options, runtime::RunScript& script) {
    try {
        if (!options.script.empty()) {
            script = runtime::RunScript::load(options.script);
            render::ScriptInput::checkKeyNames(script, options.script);
        }
    } catch (const runtime::ScriptError& e) {
        std::cerr << "wildcargo: " << e.what() << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

// Reads the flags and the run script; a non-empty status means the run ends with it.
std::optional<int> readArguments(const std::vector<std::string>& args, Options& options,
                                 runtime::RunScript& script) {
    try {
        options = parseCommandLine(args);
        if (options.help) {
            std::cout << usageText();
            return kExitDone;
        }
        if (options.version) {
            std::cout << kVersionText << "\n";
            return kExitDone;
        }
    } catch (const UsageError& e) {
        std::cerr << "wildcargo: " << e.what() << "\n" << usageText();
        return kExitUsage;
    }
    return loadScript(options, script);
}

// The ads configuration, unless the run has no ads; the adsim lines of the script are checked
// against it before anything starts.
std::optional<int> readAdsConfiguration(const Options& options, const runtime::RunScript& script,
                                        std::optional<sdk::AdConfig>& config) {
    if (options.noAds) {
        return std::nullopt;
    }
    try {
        config = readAdConfig(options.adsConfig, contentDirectory());
        checkAdSimCommands(script, options.script, *config);
    } catch (const sdk::AdConfigUnreadable& e) {
        std::cerr << "wildcargo: --ads-config: " << e.what() << "\n";
        return kExitUsage;
    } catch (const sdk::AdConfigError& e) {
        std::cerr << "wildcargo: the ads configuration could not be loaded:\n" << e.what() << "\n";
        return kExitContent;
    } catch (const runtime::ScriptError& e) {
        std::cerr << "wildcargo: " << e.what() << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

// Opens the window unless the run is headless; without a display the run goes on headless.
std::unique_ptr<WindowRun> openWindow(Options& options, const runtime::RunScript& script,
                                      const runtime::SessionPlayer* replay) {
    std::unique_ptr<WindowRun> window;
    if (!options.headless) {
        std::optional<double> windowUntil = options.until;
        if (!windowUntil && !options.screenshot.empty()) {
            windowUntil = engine::toSeconds(script.lastMicros()) + 1.0;
        }
        window = WindowRun::open({windowUntil, options.screenshot, options.frameStats, replay},
                                 std::cerr);
        options.headless = window == nullptr;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::cerr << "wildcargo: --screenshot needs the window; no picture is written.\n";
    }
    return window;
}

runtime::RuntimeConfig configFor(const Options& options) {
    runtime::RuntimeConfig config;
    config.contentDir = contentDirectory();
    config.dataDir = dataDir(options);
    config.texturesDir = texturesDir();
    config.fps = options.fps;
    config.seed = options.seed;
    config.memoryMB = options.memoryMB;
    config.offline = options.offline;
    config.headless = options.headless;
    config.playerTag = gameplay::kPlayerTag;
    config.tracePath = options.trace;
    return config;
}

// Every tuning file in the content folder is checked before anything drives on it.
std::optional<int> checkTunings(const fs::path& content) {
    std::vector<std::string> problems;
    std::error_code ec;
    for (fs::directory_iterator it(content / "vehicles", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".json") {
            std::string shown = (content.filename() / "vehicles" / it->path().filename()).string();
            physics::VehicleTuning::load(it->path(), shown, problems);
        }
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    std::cerr << "wildcargo: the vehicle tuning could not be loaded:\n";
    for (const std::string& p : problems) {
        std::cerr << p << "\n";
    }
    return kExitContent;
}

// Two files of the run that are one: an output over an input or over another output would
// corrupt both. One message and status 2.
std::optional<int> refuseSharedFiles(const Options& options) {
    struct Named {
        const char* flag;
        const std::string& path;
        bool output;
    };
    const Named files[] = {{"--record", options.record, true},
                           {"--trace", options.trace == "-" ? std::string() : options.trace, true},
                           {"--to-script", options.toScript, true},
                           {"--screenshot", options.screenshot, true},
                           {"--replay", options.replay, false},
                           {"--script", options.script, false},
                           {"--ads-config", options.adsConfig, false}};
    for (size_t i = 0; i < std::size(files); ++i) {
        for (size_t j = i + 1; j < std::size(files); ++j) {
            const Named& a = files[i];
            const Named& b = files[j];
            if ((a.output || b.output) && !a.path.empty() && !b.path.empty() &&
                engine::sameFile(a.path, b.path)) {
                std::cerr << "wildcargo: " << a.flag << " and " << b.flag << " name the same file ("
                          << quoteArgument(b.path) << "); "
                          << (b.output ? "two outputs" : "an output")
                          << (b.output ? " cannot share a file" : " cannot overwrite an input")
                          << "\n";
                return kExitUsage;
            }
        }
    }
    return std::nullopt;
}

// The first scene of the build order, or --scene with the objects the splash scene would keep.
std::optional<int> openFirstScene(runtime::Runtime& rt, const Options& options) {
    if (auto status = checkTunings(rt.config().contentDir)) {
        return status;
    }
    try {
        std::string first = options.scene;
        if (first.empty()) {
            if (rt.loader().buildOrder().empty()) {
                // The file's own problem (a parse error) says more than what was expected.
                const auto& problems = rt.loader().contentProblems();
                if (problems.empty()) {
                    std::cerr << "wildcargo: "
                              << (rt.config().contentDir / "scenes" / "index.json").string()
                              << ": expected a list \"scenes\" of scene names\n";
                } else {
                    std::cerr << "wildcargo: the build order in "
                              << (rt.config().contentDir / "scenes" / "index.json").string()
                              << " could not be read:\n";
                }
                for (const std::string& problem : problems) {
                    std::cerr << problem << "\n";
                }
                return kExitContent;
            }
            first = rt.loader().buildOrder().front();
        } else if (!options.noAds) {
            for (const char* prefab : kSurvivorPrefabs) {
                if (fs::exists(rt.config().contentDir / prefab)) {
                    rt.addSurvivor(prefab);
                }
            }
        }
        if (options.noAds) {
            // The splash scene includes the ads manager's prefab itself.
            rt.loader().leaveOutParts({std::begin(kAdsPartKinds), std::end(kAdsPartKinds)});
        }
        rt.start(first);
    } catch (const runtime::SceneError& e) {
        std::cerr << "wildcargo: the scene could not be loaded:\n" << e.what() << "\n";
        return kExitContent;
    }
    return std::nullopt;
}

// The registered classes as JSON on stdout, for the content tools; nothing else opens.
int printClasses(void (*registerExtra)(engine::ClassRegistry&)) {
    engine::ClassRegistry registry;
    registerGameClasses(registry);
    if (registerExtra != nullptr) {
        registerExtra(registry);
    }
    std::cout << describeClasses(registry).dump(2) << "\n";
    return kExitDone;
}

// Loads all the content as a run would and prints each problem; nothing else opens.
int checkAllContent() {
    engine::ClassRegistry registry;
    registerGameClasses(registry);
    std::vector<std::string> problems = runtime::checkContent(
        registry, contentDirectory(), {std::begin(kSurvivorPrefabs), std::end(kSurvivorPrefabs)});
    for (const std::string& problem : problems) {
        std::cerr << problem << "\n";
    }
    return problems.empty() ? kExitDone : kExitContent;
}

// Prints a scene with its includes expanded as JSON, for the content tools; nothing else opens.
int dumpScene(const std::string& name) {
    engine::ClassRegistry registry;
    registerGameClasses(registry);
    try {
        nlohmann::json tree = runtime::expandedScene(
            registry, contentDirectory(),
            {std::begin(kSurvivorPrefabs), std::end(kSurvivorPrefabs)}, name);
        std::cout << tree.dump(1) << "\n";
        return kExitDone;
    } catch (const runtime::SceneError& e) {
        for (const std::string& problem : e.problems()) {
            std::cerr << problem << "\n";
        }
        return kExitContent;
    }
}

// Steps the game to `until` as Runtime::stepUntil does, timing each frame when asked to.
void runHeadless(runtime::Runtime& rt, engine::Micros until, bool frameStats) {
    if (!frameStats) {
        rt.stepUntil(until);
        return;
    }
    using Clock = std::chrono::steady_clock;
    render::FrameStats stats;
    while (rt.runsOn(until)) {
        auto begin = Clock::now();
        rt.step();
        stats.add(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::cout << stats.summary() << "\n";
}

// The status the analytics dependency check answers: available unless the flag names another
// (the command line has already refused unknown names).
engine::DependencyStatus analyticsStatus(const Options& options) {
    engine::DependencyStatus status = engine::DependencyStatus::Available;
    if (!options.analyticsStatus.empty()) {
        engine::parseDependencyStatus(options.analyticsStatus, status);
    }
    return status;
}

// A binary without its content says where it looked, rather than failing on the first scene.
std::optional<int> checkContentFound() {
    const fs::path dir = contentDirectory();
    std::error_code ec;
    if (fs::is_regular_file(dir / "scenes" / "index.json", ec)) {
        return std::nullopt;
    }
    std::cerr << "wildcargo: no game content in " << dir.string()
              << " (scenes/index.json is missing); install the game's share/wildcargo beside "
                 "its bin/, or name the content folder in WILDCARGO_CONTENT\n";
    return kExitContent;
}

// The record this run writes: --record FILE, or a window run's sessions/ folder; none for a
// screenshot or a replay.
std::unique_ptr<runtime::SessionRecorder> openSessionRecord(const Options& options,
                                                            const std::vector<std::string>& args,
                                                            bool window) {
    bool wanted =
        !options.record.empty() || (window && options.replay.empty() && options.screenshot.empty());
    if (!wanted) {
        return nullptr;
    }
    runtime::SessionHeader header =
        sessionHeader(options, args, contentDirectory(), dataDir(options), window, options.scene);
    return startRecording(options, header, dataDir(options), window, std::cerr);
}

// Ends the record; one that lost a write is removed (no replay could read it) and said so.
bool finishRecord(runtime::SessionRecorder& recorder) {
    recorder.finish();
    std::string failure = recorder.failure();
    if (failure.empty()) {
        return true;
    }
    std::error_code ec;
    fs::remove(recorder.path(), ec);
    std::cerr << "wildcargo: --record: " << engine::oneLine(failure)
              << "; the unfinished record is removed\n";
    return false;
}

// A record that did not finish is played as far as it goes; say how far that was.
void reportReplayEnd(const runtime::SessionPlayer& player, uint64_t frames) {
    if (player.record().end == runtime::SessionEnd::Cut) {
        std::cerr << "wildcargo: --replay: the record was cut at its size cap after "
                  << player.frames() << " frames; the replay stopped there\n";
    } else if (player.record().end == runtime::SessionEnd::Crashed) {
        std::cerr << "wildcargo: --replay: the recorded run crashed in frame "
                  << player.frames() - 1 << "; the replay played " << frames << " frames\n";
    }
}

// What a run records or replays; either may be null.
struct Session {
    runtime::SessionRecorder* recorder = nullptr;
    const runtime::SessionPlayer* replay = nullptr;
};

// Plays the run on a started runtime; the status it ends with.
int play(runtime::Runtime& rt, const Options& options, WindowRun* window, runtime::RunScript script,
         const std::optional<sdk::AdConfig>& adConfig, Session session) {
    // Every system of the start-up at once; the table says in which order they run.
    SystemSet systems(rt);
    render::PlayerInput& input = addPlayerInput(rt, systems);
    input.setRecorder(session.recorder);
    input.setReplay(session.replay);
    if (session.replay != nullptr) {
        rt.setFrameLengths(session.replay);
        rt.quitWhen(input.replayQuit());
    }
    if (window != nullptr) {
        window->attach(rt, systems, input);
    }
    // Real crashes of the game itself leave a report; test runtimes install no handlers.
    addGameSystems(rt, systems, {analyticsStatus(options), /*crashHandlers=*/true});
    if (adConfig) {
        addAdServices(rt, systems, *adConfig);
    }
    if (window == nullptr) {
        // Headless: the same sound system on the null output, so sources play and end alike.
        audio::installAudio(rt, systems, /*withDevice=*/false);
    }
    if (session.recorder != nullptr) {
        systems.add("session recorder", std::make_unique<FrameRecorder>(rt, *session.recorder));
    }
    systems.commit();
    double lastCommand = engine::toSeconds(script.lastMicros());
    rt.setScript(std::move(script));
    if (options.level) {
        LevelSelection::Level_No = *options.level;
    }
    if (auto status = openFirstScene(rt, options)) {
        return *status;
    }

    // One level when a scene was named, else the whole campaign from the splash.
    std::function<std::optional<int>()> autoplayResult;
    // Added once the first scene is open, as the table's last row.
    SystemSet autoplay(rt);
    if (options.autoplay && !options.scene.empty()) {
        auto system = std::make_unique<Autoplay>(rt, std::cout);
        autoplayResult = [played = system.get()] { return played->result(); };
        autoplay.add("autoplay", std::move(system));
    } else if (options.autoplay) {
        auto system = std::make_unique<CampaignAutoplay>(rt, std::cout);
        autoplayResult = [played = system.get()] { return played->result(); };
        autoplay.add("autoplay", std::move(system));
    }
    autoplay.commit();
    int status = kExitDone;
    if (window != nullptr) {
        status = window->run(rt, std::cout, std::cerr);
    } else if (session.replay != nullptr) {
        playReplayHeadless(rt, input, *session.replay);
    } else {
        double until = options.until.value_or(autoplayResult ? 1e9 : lastCommand + 1.0);
        runHeadless(rt, engine::toMicros(until), options.frameStats);
    }
    if (session.replay != nullptr && !rt.quitRequested() &&
        rt.engine().clock.frame() == session.replay->frames()) {
        input.replayBeforeStep(rt);  // the window's last events, after its last frame
    }
    if (autoplayResult && status == kExitDone) {
        return autoplayResult().value_or(kExitFailed);
    }
    return status;
}

std::string outOfMemoryText(const std::bad_alloc& e) {
    if (dynamic_cast<const engine::OutOfMemory*>(&e) != nullptr) {
        return e.what();
    }
    return "out of memory";
}

// Plays the run; running out of memory or of threads ends it with one message, and what was
// played is still saved.
int playToTheEnd(runtime::Runtime& rt, const Options& options, WindowRun* window,
                 runtime::RunScript script, const std::optional<sdk::AdConfig>& adConfig,
                 Session session) {
    try {
        return play(rt, options, window, std::move(script), adConfig, session);
    } catch (const std::bad_alloc& e) {
        std::cerr << "wildcargo: " << outOfMemoryText(e) << "; the run ends here\n";
    } catch (const std::system_error& e) {
        std::cerr << "wildcargo: could not go on (" << e.what() << "); the run ends here\n";
    }
    return kExitNoResources;
}

int runGameChecked(const std::vector<std::string>& args,
                   void (*registerExtra)(engine::ClassRegistry&)) {
    Options options;
    runtime::RunScript script;
    if (auto status = readArguments(args, options, script)) {
        return *status;
    }
    if (options.describeClasses) {
        return printClasses(registerExtra);
    }
    if (auto status = checkContentFound()) {
        return *status;
    }
    if (options.checkContent) {
        return checkAllContent();
    }
    if (!options.dumpScene.empty()) {
        return dumpScene(options.dumpScene);
    }
    if (auto status = refuseSharedFiles(options)) {
        return *status;
    }
    Replay replay;
    if (!options.replay.empty()) {
        if (auto status = replay.prepare(args, options, contentDirectory())) {
            return *status;
        }
        if (!options.toScript.empty()) {
            return writeReplayScript(replay.player().record(), options.toScript, std::cerr);
        }
        // The recorded run's own files beside this replay's outputs.
        if (auto status = refuseSharedFiles(options)) {
            return *status;
        }
        if (auto status = loadScript(options, script)) {
            return *status;
        }
    }
    const runtime::SessionPlayer* replayed = options.replay.empty() ? nullptr : &replay.player();
    std::optional<sdk::AdConfig> adConfig;
    if (auto status = readAdsConfiguration(options, script, adConfig)) {
        return *status;
    }
    const fs::path data = dataDir(options);
    InstanceLock lock(data);
    if (lock.result() == InstanceLock::Result::InUse) {
        std::cerr << "wildcargo: another Wild Cargo is using the data directory " << data.string()
                  << "\n";
        return kExitInUse;
    }
    if (lock.result() == InstanceLock::Result::Unusable) {
        std::cerr << "wildcargo: " << lock.problem() << "; running without the one-game lock\n";
    }
    if (replayed != nullptr) {
        if (auto status = replay.fillDataFolder(options)) {
            return *status;
        }
    }
    // Before the window opens, so that the window's own library leaves these signals to us.
    QuitSignals quitSignals;
    // Declared before the runtime so that the GL context outlives the renderer it holds.
    std::unique_ptr<WindowRun> window = openWindow(options, script, replayed);
    // Read before the runtime touches the data folder; outlives the runtime's systems.
    std::unique_ptr<runtime::SessionRecorder> recorder =
        openSessionRecord(options, args, window != nullptr);

    engine::ClassRegistry registry;
    registerGameClasses(registry);
    if (registerExtra != nullptr) {
        registerExtra(registry);
    }
    std::unique_ptr<runtime::Runtime> running;
    try {
        runtime::RuntimeConfig config = configFor(options);
        if (replayed != nullptr) {
            // The services behave as they did in the recorded run, window or headless.
            config.headless = !replay.header().window;
        }
        running = std::make_unique<runtime::Runtime>(registry, config);
    } catch (const runtime::TraceError& e) {
        std::cerr << "wildcargo: --trace: " << e.what() << "\n";
        return kExitUsage;
    }
    if (replayed != nullptr) {
        running->engine().app.setHeadless(true);  // a replay opens no browser
    }
    keepRecordOnCrash(recorder.get());
    std::atomic<bool> traceFailed = false;
    running->traceWriter().onFailure([&traceFailed](const std::string& message) {
        traceFailed = true;
        std::cerr << "wildcargo: --trace: " << message << "\n";
    });
    running->quitWhen(QuitSignals::raised());
    int status = playToTheEnd(*running, options, window.get(), std::move(script), adConfig,
                              {recorder.get(), replayed});
    keepRecordOnCrash(nullptr);
    bool recordFailed = recorder && !finishRecord(*recorder);
    if (replayed != nullptr) {
        reportReplayEnd(replay.player(), running->engine().clock.frame());
    }
    bool saved = running->engine().prefs->flush();
    // Shutting down writes the last lines, so the trace is judged only once it is closed.
    running.reset();
    if (traceFailed || recordFailed) {
        return kExitUsage;
    }
    if (!saved && status == kExitDone) {
        std::cerr << "wildcargo: progress could not be saved (the log says why)\n";
        return kExitUnsaved;
    }
    return status;
}

}  // namespace

int exitOnResourceErrors(const std::function<int()>& body, std::ostream& err) {
    try {
        return body();
    } catch (const std::bad_alloc& e) {
        err << "wildcargo: " << outOfMemoryText(e) << "\n";
    } catch (const std::system_error& e) {
        err << "wildcargo: could not start the game (" << e.what() << ")\n";
    }
    return kExitNoResources;
}

int runGame(const std::vector<std::string>& args, void (*registerExtra)(engine::ClassRegistry&)) {
    // Out of memory or of threads before or after the play itself (a configuration read, the
    // save's writer): one message, never an abort.
    return exitOnResourceErrors([&] { return runGameChecked(args, registerExtra); }, std::cerr);
}

}  // namespace app
