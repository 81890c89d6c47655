#pragma once
// One run of the game: the services behind engine/, the trace and preferences, the scene
// loader, the scene manager with its indexed tree, the behaviour lifecycle, the run script and
// the frame loop, put together. Back ends see it as a World; tests and the executable drive it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/engine.hpp"
#include "engine/services/preference_store.hpp"
#include "runtime/behaviour_runner.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/run_script.hpp"
#include "runtime/scene.hpp"
#include "runtime/scene_director.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/script_runner.hpp"
#include "runtime/system.hpp"
#include "runtime/trace_writer.hpp"
#include "runtime/world.hpp"

namespace runtime {

struct RuntimeConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    // The textures the build wrote; empty or lacking one: it is made in memory.
    std::filesystem::path texturesDir;
    int fps = 60;
    uint64_t seed = 1;
    std::optional<int> memoryMB;
    // The session's level index when the run starts (--level).
    int levelIndex = 0;
    bool offline = false;
    bool headless = true;
    bool echoLog = true;
    // The tag of the object the player drives (the game's rule, given by the game).
    std::string playerTag;
    // Where the trace goes ("-": standard output), opened before anything else so that the
    // start-up's own lines (a corrupt preference file) reach it; empty for no trace.
    std::string tracePath;
};

class Runtime : public World {
  public:
    // Throws TraceError when the trace file cannot be opened.
    Runtime(const engine::ClassRegistry& registry, RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    TraceWriter& traceWriter() { return m_trace; }
    SceneLoader& loader() { return m_loader; }
    SceneDirector& scenes() { return m_scenes; }
    const engine::ClassRegistry& registry() const { return m_registry; }
    const RuntimeConfig& config() const { return m_config; }
    // In the frame loop's order (see FrameLoop::addSystem); the game adds its systems in the
    // order of its system table (app/system_table.hpp).
    void addSystem(std::unique_ptr<System> system, int inputPriority = 0) {
        m_loop.addSystem(std::move(system), inputPriority);
    }
    void quitWhen(const std::atomic<bool>& flag) { m_loop.quitWhen(flag); }

    // Opens the first scene, or throws SceneError.
    void start(const std::string& sceneName) { m_scenes.start(sceneName); }
    // Opens an already loaded scene first (tests load fixture files directly).
    void start(std::unique_ptr<Scene> scene) { m_scenes.start(std::move(scene)); }
    // Adds a surviving object built from an include file (the ads manager) before any scene.
    engine::Object& addSurvivor(const std::string& includePath) {
        return m_scenes.addSurvivor(includePath);
    }

    void setScript(RunScript script) { m_scripts.setScript(std::move(script)); }
    using CommandHandler = ScriptRunner::Handler;
    void setCommandHandler(ScriptCommand::Kind kind, CommandHandler handler) {
        m_scripts.setHandler(kind, std::move(handler));
    }
    // Runs a command now, as if a run script had it at this time.
    void runCommandNow(const ScriptCommand& command) { m_scripts.run(command); }

    // Runs one frame in the documented order, then advances game time by one frame.
    void step() { m_loop.step(); }
    void stepUntil(engine::Micros time) { m_loop.stepUntil(time); }
    bool runsOn(engine::Micros time) const { return m_loop.runsOn(time); }
    bool quitRequested() const { return m_engine.app.quitRequested(); }
    engine::Micros frameLength() const { return m_loop.frameLength(); }
    void setFrameLengths(const FrameLengths* lengths) { m_loop.setFrameLengths(lengths); }

    Scene* scene() { return m_scenes.scene(); }
    const std::vector<std::shared_ptr<engine::Object>>& survivors() const {
        return m_scenes.survivors();
    }
    // Finds an object by path in the scene, then among the survivors.
    engine::Object* find(std::string_view path) const { return m_tree.find(path); }
    engine::Object* findByTag(const std::string& tag, bool activeOnly = true) const {
        return m_tree.findByTag(tag, activeOnly);
    }
    engine::Behaviour* findBehaviour(const std::string& className) const {
        return m_tree.findBehaviour(className);
    }

    // Called for every contact begin that involves the player, before the handlers run.
    using ContactObserver = std::function<void(engine::Object& player, engine::Object& other)>;
    void observeContacts(ContactObserver observer) {
        m_contactObservers.push_back(std::move(observer));
    }
    void guarded(engine::Behaviour& behaviour, const char* what, const std::function<void()>& fn) {
        m_behaviours.guarded(behaviour, what, fn);
    }

    // Scene manager operations, as behaviours reach them through engine::scenes().
    std::string activeSceneName() const { return m_scenes.activeSceneName(); }
    int activeSceneIndex() const { return m_scenes.activeSceneIndex(); }
    void dontDestroyOnLoad(engine::Object& root) { m_scenes.dontDestroyOnLoad(root); }
    const std::vector<std::string>& lastLoadProblems() const { return m_scenes.lastLoadProblems(); }

    // World
    engine::Engine& engine() override { return m_engine; }
    engine::SceneTree& tree() override { return m_tree; }
    const std::filesystem::path& contentDir() const override { return m_config.contentDir; }
    const nlohmann::json* materialsTable() const override { return m_loader.materialsTable(); }
    void forEachRoot(const std::function<void(engine::Object&)>& visit) const override {
        m_scenes.forEachRoot(visit);
    }
    // The first active object with the player's tag.
    engine::Object* player() const override;
    void dispatchContact(engine::Object& a, engine::Object& b, bool begin) override;
    bool click(const std::string& path) override;
    void setBackground(bool background) override;

  private:
    void installCommands();

    const engine::ClassRegistry& m_registry;
    RuntimeConfig m_config;
    engine::Engine m_engine;
    TraceWriter m_trace;
    std::unique_ptr<engine::PreferenceStore> m_prefs;
    SceneLoader m_loader;
    std::vector<ContactObserver> m_contactObservers;
    mutable engine::SceneTree m_tree;
    ScriptRunner m_scripts;
    BehaviourRunner m_behaviours;
    // The loop owns the systems, which the scene manager tells of loads: the loop goes last.
    FrameLoop m_loop;
    SceneDirector m_scenes;
};

}  // namespace runtime
