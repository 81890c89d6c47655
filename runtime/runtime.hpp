#pragma once
// The frame loop and everything behind engine/: the current scene and the objects that
// survive loads, scene requests, the services, the trace, run scripts and the back ends.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/class_registry.hpp"
#include "engine/engine.hpp"
#include "engine/preference_store.hpp"
#include "engine/scene_manager.hpp"
#include "runtime/run_script.hpp"
#include "runtime/scene.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/system.hpp"
#include "runtime/trace_writer.hpp"

namespace runtime {

struct RuntimeConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    int fps = 60;
    uint64_t seed = 1;
    std::optional<int> memoryMB;
    bool offline = false;
    bool headless = true;
    bool echoLog = true;
};

class Runtime : public engine::SceneManager {
  public:
    Runtime(const engine::ClassRegistry& registry, RuntimeConfig config);
    ~Runtime() override;

    engine::Engine& engine() { return m_engine; }
    TraceWriter& traceWriter() { return m_trace; }
    SceneLoader& loader() { return m_loader; }
    const engine::ClassRegistry& registry() const { return m_registry; }
    const RuntimeConfig& config() const { return m_config; }
    void addSystem(std::unique_ptr<System> system);

    // Opens the first scene, or throws SceneError.
    void start(const std::string& sceneName);
    // Opens an already loaded scene first (tests load fixture files directly).
    void start(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene)); }
    // Adds a surviving object built from an include file (the ads manager) before any scene.
    engine::Object& addSurvivor(const std::string& includePath);
    void setScript(RunScript script) { m_script = std::move(script); }
    using CommandHandler = std::function<void(const ScriptCommand&)>;
    void setCommandHandler(ScriptCommand::Kind kind, CommandHandler handler);
    // Runs a command now, as if a run script had it at this time.
    void runCommandNow(const ScriptCommand& command) { runCommand(command); }

    // Runs one frame in the documented order, then advances game time by one frame.
    void step();
    void stepUntil(engine::Micros time);
    bool quitRequested() const { return m_engine.app.quitRequested(); }
    engine::Micros frameLength() const;

    Scene* scene() { return m_scene.get(); }
    const std::vector<std::shared_ptr<engine::Object>>& survivors() const { return m_survivors; }
    // Finds an object by path in the scene, then among the survivors.
    engine::Object* find(std::string_view path) const;
    engine::Object* findByTag(const std::string& tag, bool activeOnly = true) const;
    engine::Behaviour* findBehaviour(const std::string& className) const;
    template <class T>
    T* findPart() const {
        T* found = nullptr;
        forEachRoot([&](engine::Object& root) {
            forEachObject(root, [&](engine::Object& obj) {
                if (found == nullptr) {
                    found = obj.get<T>();
                }
            });
        });
        return found;
    }
    void forEachRoot(const std::function<void(engine::Object&)>& visit) const;

    // Contact begin or end between two objects: reaches the behaviours of both, once each.
    void dispatchContact(engine::Object& a, engine::Object& b, bool begin);
    // Called for every contact begin that involves the truck, before the handlers run.
    using ContactObserver = std::function<void(engine::Object& truck, engine::Object& other)>;
    void observeContacts(ContactObserver observer) {
        m_contactObservers.push_back(std::move(observer));
    }
    // The truck: the first active object tagged "Player".
    engine::Object* truck() const;
    // Runs `fn` as an entry point of `behaviour`, logging any error with its path.
    void guarded(engine::Behaviour& behaviour, const char* what, const std::function<void()>& fn);

    // The outcome of a run script's click: false when the button was missing, inactive or not
    // interactable (logged).
    bool click(const std::string& path);
    void setBackground(bool background);

    // SceneManager
    void loadScene(const std::string& name) override;
    void loadScene(int buildIndex) override;
    void reloadActiveScene() override;
    std::string activeSceneName() const override;
    int activeSceneIndex() const override;
    void dontDestroyOnLoad(engine::Object& root) override;

    // Set when a requested load failed its checks; the current scene stays.
    const std::vector<std::string>& lastLoadProblems() const { return m_lastLoadProblems; }

  private:
    void runScriptCommands();
    void runCommand(const ScriptCommand& command);
    void startBehaviours();
    void updateBehaviours();
    void destroyRequested();
    void applySceneRequest();
    void replaceScene(std::unique_ptr<Scene> next);
    void destroyTree(engine::Object& root);
    void awakeIfActive(BehaviourSlot& slot);
    std::vector<BehaviourSlot> snapshotSlots() const;

    const engine::ClassRegistry& m_registry;
    RuntimeConfig m_config;
    engine::Engine m_engine;
    TraceWriter m_trace;
    std::unique_ptr<engine::PreferenceStore> m_prefs;
    SceneLoader m_loader;
    std::vector<std::unique_ptr<System>> m_systems;

    std::unique_ptr<Scene> m_scene;
    std::vector<std::shared_ptr<engine::Object>> m_survivors;
    std::vector<BehaviourSlot> m_survivorBehaviours;
    uint64_t m_loadCounter = 0;

    struct SceneRequest {
        std::string name;
        int index = -1;
    };
    std::optional<SceneRequest> m_request;
    std::vector<std::string> m_lastLoadProblems;

    RunScript m_script;
    size_t m_nextCommand = 0;
    std::map<ScriptCommand::Kind, CommandHandler> m_handlers;
    std::vector<ContactObserver> m_contactObservers;
};

}  // namespace runtime
