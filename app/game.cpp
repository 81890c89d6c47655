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
#include "engine/sdk/analytics_sdk.hpp"
#include "engine/services/file_reading.hpp"
#include "engine/services/file_writing.hpp"
#include "engine/services/out_of_memory.hpp"
#include "engine/services/preference_store.hpp"
#include "gameplay/player_tag.hpp"
#include "physics/vehicle_tuning.hpp"
#include "render/input/script_input.hpp"
#include "render/platform/frame_stats.hpp"
#include "runtime/content_check.hpp"
#include "runtime/runtime.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Tells the page how the run ended (web/shell.js shows it).
EM_JS(void, wildcargo_report_end, (int status), {
    if (Module['gameEnded'])
        Module['gameEnded'](status);
});
#endif

namespace app {

namespace {

namespace fs = std::filesystem;

// Where the build (or the install) puts the textures it made.
fs::path texturesDir() {
#ifdef __EMSCRIPTEN__
    return {};  // the page is smaller without them: each is made from its recipe when first drawn
#endif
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
    config.levelIndex = options.level.value_or(0);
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
        const int loads = rt.scenes().scenesLoaded();
        rt.step();
        stats.add(std::chrono::duration<double, std::milli>(Clock::now() - begin).count(),
                  engine::toSeconds(rt.engine().clock.now()), rt.scenes().scenesLoaded() != loads);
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

std::string outOfMemoryText(const std::bad_alloc& e) {
    if (dynamic_cast<const engine::OutOfMemory*>(&e) != nullptr) {
        return e.what();
    }
    return "out of memory";
}

// A run from its arguments to its exit status. Everything it plays on lives here, on the heap,
// so that a browser can call its frames after main has returned; the desktop plays it to the
// end in one call.
class GameRun {
  public:
    GameRun(std::vector<std::string> args, void (*registerExtra)(engine::ClassRegistry&))
        : m_args(std::move(args)), m_registerExtra(registerExtra) {}
    // The window's event pump holds the input that the play's systems own, and the runtime's
    // renderer the window's GL context: the pump goes first, then the runtime, then the window.
    ~GameRun() {
        if (m_window) {
            m_window->closeEvents();
        }
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Reads the arguments and opens what the run plays on; a status when the run ends there.
    std::optional<int> open();
    bool inWindow() const { return m_window != nullptr && !m_ended; }
    // Plays to the end on this thread: the window's loop, or headless.
    void play();
#ifdef __EMSCRIPTEN__
    // The window's loop a frame at a time (the browser's): begin, then frame until it returns
    // false.
    void beginFrames();
    bool frame();
#endif
    // Saves the progress and closes the record and the trace; the exit status.
    int close();

  private:
    std::optional<int> openRuntime();
    std::optional<int> setUp();
    int endPlay(int status);
    // Runs `body`; running out of memory or of threads ends the play with one message, and
    // what was played is still saved.
    template <class Body>
    void guarded(Body&& body);

    std::vector<std::string> m_args;
    void (*m_registerExtra)(engine::ClassRegistry&);
    Options m_options;
    runtime::RunScript m_script;
    Replay m_replay;
    const runtime::SessionPlayer* m_replayed = nullptr;
    std::optional<sdk::AdConfig> m_adConfig;
    std::optional<InstanceLock> m_lock;
    std::optional<QuitSignals> m_quitSignals;
    // Declared before the runtime so that the GL context outlives the renderer it holds.
    std::unique_ptr<WindowRun> m_window;
    std::unique_ptr<runtime::SessionRecorder> m_recorder;
    engine::ClassRegistry m_registry;
    std::unique_ptr<runtime::Runtime> m_running;
    std::atomic<bool> m_traceFailed = false;
    // What play adds to the runtime.
    std::unique_ptr<SystemSet> m_systems;
    std::unique_ptr<SystemSet> m_autoplay;
    render::PlayerInput* m_input = nullptr;
    // One level when a scene was named, else the whole campaign from the splash.
    std::function<std::optional<int>()> m_autoplayResult;
    double m_lastCommand = 0;
    std::optional<int> m_result;  // set once the play has ended
    bool m_ended = false;
};

template <class Body>
void GameRun::guarded(Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc& e) {
        std::cerr << "wildcargo: " << outOfMemoryText(e) << "; the run ends here\n";
        m_result = kExitNoResources;
    } catch (const std::system_error& e) {
        std::cerr << "wildcargo: could not go on (" << e.what() << "); the run ends here\n";
        m_result = kExitNoResources;
    }
}

std::optional<int> GameRun::open() {
    if (auto status = readArguments(m_args, m_options, m_script)) {
        return *status;
    }
    if (m_options.describeClasses) {
        return printClasses(m_registerExtra);
    }
    if (auto status = checkContentFound()) {
        return *status;
    }
    if (m_options.checkContent) {
        return checkAllContent();
    }
    if (!m_options.dumpScene.empty()) {
        return dumpScene(m_options.dumpScene);
    }
    if (auto status = refuseSharedFiles(m_options)) {
        return *status;
    }
    if (!m_options.replay.empty()) {
        if (auto status = m_replay.prepare(m_args, m_options, contentDirectory())) {
            return *status;
        }
        if (!m_options.toScript.empty()) {
            return writeReplayScript(m_replay.player().record(), m_options.toScript, std::cerr);
        }
        // The recorded run's own files beside this replay's outputs.
        if (auto status = refuseSharedFiles(m_options)) {
            return *status;
        }
        if (auto status = loadScript(m_options, m_script)) {
            return *status;
        }
        m_replayed = &m_replay.player();
    }
    if (auto status = readAdsConfiguration(m_options, m_script, m_adConfig)) {
        return *status;
    }
    const fs::path data = dataDir(m_options);
    m_lock.emplace(data);
    if (m_lock->result() == InstanceLock::Result::InUse) {
        std::cerr << "wildcargo: another Wild Cargo is using the data directory " << data.string()
                  << "\n";
        return kExitInUse;
    }
    if (m_lock->result() == InstanceLock::Result::Unusable) {
        std::cerr << "wildcargo: " << m_lock->problem() << "; running without the one-game lock\n";
    }
    if (m_replayed != nullptr) {
        if (auto status = m_replay.fillDataFolder(m_options)) {
            return *status;
        }
    }
    // Before the window opens, so that the window's own library leaves these signals to us.
    m_quitSignals.emplace();
    m_window = openWindow(m_options, m_script, m_replayed);
    // Read before the runtime touches the data folder; outlives the runtime's systems.
    m_recorder = openSessionRecord(m_options, m_args, m_window != nullptr);
    if (auto status = openRuntime()) {
        return *status;
    }
    guarded([this] { m_result = setUp(); });
    return std::nullopt;
}

std::optional<int> GameRun::openRuntime() {
    registerGameClasses(m_registry);
    if (m_registerExtra != nullptr) {
        m_registerExtra(m_registry);
    }
    try {
        runtime::RuntimeConfig config = configFor(m_options);
        if (m_replayed != nullptr) {
            // The services behave as they did in the recorded run, window or headless.
            config.headless = !m_replay.header().window;
        }
        m_running = std::make_unique<runtime::Runtime>(m_registry, config);
    } catch (const runtime::TraceError& e) {
        std::cerr << "wildcargo: --trace: " << e.what() << "\n";
        return kExitUsage;
    }
    if (m_replayed != nullptr) {
        m_running->engine().app.setHeadless(true);  // a replay opens no browser
    }
    keepRecordOnCrash(m_recorder.get());
    m_running->traceWriter().onFailure([this](const std::string& message) {
        m_traceFailed = true;
        std::cerr << "wildcargo: --trace: " << message << "\n";
    });
    m_running->quitWhen(QuitSignals::raised());
    return std::nullopt;
}

// Adds the systems and opens the first scene; a status when the play ends before it starts.
std::optional<int> GameRun::setUp() {
    runtime::Runtime& rt = *m_running;
    // Every system of the start-up at once; the table says in which order they run.
    m_systems = std::make_unique<SystemSet>(rt);
    SystemSet& systems = *m_systems;
    m_input = &addPlayerInput(rt, systems);
    m_input->setRecorder(m_recorder.get());
    m_input->setReplay(m_replayed);
    if (m_replayed != nullptr) {
        rt.setFrameLengths(m_replayed);
        rt.quitWhen(m_input->replayQuit());
    }
    if (m_window != nullptr) {
        m_window->attach(rt, systems, *m_input);
    }
    // Real crashes of the game itself leave a report; test runtimes install no handlers.
    addGameSystems(rt, systems, {analyticsStatus(m_options), /*crashHandlers=*/true});
    if (m_adConfig) {
        addAdServices(rt, systems, *m_adConfig);
    }
    if (m_window == nullptr) {
        // Headless: the same sound system on the null output, so sources play and end alike.
        audio::installAudio(rt, systems, /*withDevice=*/false);
    }
    if (m_recorder != nullptr) {
        systems.add("session recorder", std::make_unique<FrameRecorder>(rt, *m_recorder));
    }
    systems.commit();
    m_lastCommand = engine::toSeconds(m_script.lastMicros());
    rt.setScript(std::move(m_script));
    if (auto status = openFirstScene(rt, m_options)) {
        return *status;
    }

    // Added once the first scene is open, as the table's last row.
    m_autoplay = std::make_unique<SystemSet>(rt);
    if (m_options.autoplay && !m_options.scene.empty()) {
        auto system = std::make_unique<Autoplay>(rt, std::cout);
        m_autoplayResult = [played = system.get()] { return played->result(); };
        m_autoplay->add("autoplay", std::move(system));
    } else if (m_options.autoplay) {
        auto system = std::make_unique<CampaignAutoplay>(rt, std::cout);
        m_autoplayResult = [played = system.get()] { return played->result(); };
        m_autoplay->add("autoplay", std::move(system));
    }
    m_autoplay->commit();
    return std::nullopt;
}

void GameRun::play() {
    if (m_result) {
        return;
    }
    guarded([this] {
        runtime::Runtime& rt = *m_running;
        int status = kExitDone;
        if (m_window != nullptr) {
            status = m_window->run(rt, std::cout, std::cerr);
        } else if (m_replayed != nullptr) {
            playReplayHeadless(rt, *m_input, *m_replayed);
        } else {
            double until = m_options.until.value_or(m_autoplayResult ? 1e9 : m_lastCommand + 1.0);
            runHeadless(rt, engine::toMicros(until), m_options.frameStats);
        }
        m_result = endPlay(status);
    });
}

#ifdef __EMSCRIPTEN__
void GameRun::beginFrames() {
    if (m_result) {
        m_ended = true;
        return;
    }
    guarded([this] { m_window->begin(*m_running); });
    m_ended = m_result.has_value();
}

bool GameRun::frame() {
    if (m_ended) {
        return false;
    }
    guarded([this] {
        if (!m_window->frame(*m_running, std::cerr)) {
            m_result = endPlay(m_window->end(std::cout));
        }
    });
    m_ended = m_result.has_value();
    return !m_ended;
}
#endif

// What follows the last frame: the window's last events of a replay, the autoplay's verdict.
int GameRun::endPlay(int status) {
    runtime::Runtime& rt = *m_running;
    if (m_replayed != nullptr && !rt.quitRequested() &&
        rt.engine().clock.frame() == m_replayed->frames()) {
        m_input->replayBeforeStep(rt);  // the window's last events, after its last frame
    }
    if (m_autoplayResult && status == kExitDone) {
        return m_autoplayResult().value_or(kExitFailed);
    }
    return status;
}

int GameRun::close() {
    int status = m_result.value_or(kExitDone);
    if (m_window) {
        m_window->closeEvents();  // the pump holds the input that the systems own
    }
    m_autoplay.reset();
    m_systems.reset();
    keepRecordOnCrash(nullptr);
    bool recordFailed = m_recorder && !finishRecord(*m_recorder);
    if (m_replayed != nullptr) {
        reportReplayEnd(m_replay.player(), m_running->engine().clock.frame());
    }
    bool saved = m_running->engine().prefs->flush();
    // Shutting down writes the last lines, so the trace is judged only once it is closed.
    m_running.reset();
    if (m_traceFailed || recordFailed) {
        return kExitUsage;
    }
    if (!saved && status == kExitDone) {
        std::cerr << "wildcargo: progress could not be saved (the log says why)\n";
        return kExitUnsaved;
    }
    return status;
}

int runGameChecked(const std::vector<std::string>& args,
                   void (*registerExtra)(engine::ClassRegistry&)) {
    GameRun run(args, registerExtra);
    if (auto status = run.open()) {
        return *status;
    }
    run.play();
    return run.close();
}

// Out of memory or of threads before or after the play itself (a configuration read, the
// save's writer): one message, never an abort.
int exitOnResourceErrors(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc& e) {
        std::cerr << "wildcargo: " << outOfMemoryText(e) << "\n";
    } catch (const std::system_error& e) {
        std::cerr << "wildcargo: could not start the game (" << e.what() << ")\n";
    }
    return kExitNoResources;
}

#ifdef __EMSCRIPTEN__
// The browser's run: its window frames come one per display refresh, each a call from the page.
GameRun* g_browserRun = nullptr;

void browserFrame() {
    if (g_browserRun->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    int status = exitOnResourceErrors([] { return g_browserRun->close(); });
    delete g_browserRun;
    g_browserRun = nullptr;
    wildcargo_report_end(status);
}
#endif

}  // namespace

int runGame(const std::vector<std::string>& args, void (*registerExtra)(engine::ClassRegistry&)) {
    return exitOnResourceErrors([&] { return runGameChecked(args, registerExtra); });
}

int startGame(const std::vector<std::string>& args) {
#ifdef __EMSCRIPTEN__
    auto run = std::make_unique<GameRun>(args, nullptr);
    std::optional<int> early;
    int status = exitOnResourceErrors([&] {
        early = run->open();
        if (!early && run->inWindow()) {
            run->beginFrames();
        }
        return 0;
    });
    if (status != 0 || early) {
        wildcargo_report_end(early.value_or(status));
        return early.value_or(status);
    }
    if (!run->inWindow()) {
        // Headless (under node): played to the end here, as on the desktop.
        status = exitOnResourceErrors([&] {
            run->play();
            return run->close();
        });
        wildcargo_report_end(status);
        return status;
    }
    g_browserRun = run.release();
    // Frames at the display's rate, without blocking main: main returns and the page calls
    // browserFrame each refresh.
    emscripten_set_main_loop(browserFrame, 0, /*simulate_infinite_loop=*/false);
    return 0;
#else
    return runGame(args);
#endif
}

}  // namespace app
