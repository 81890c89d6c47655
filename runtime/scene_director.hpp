#pragma once
// The scene manager: the running scene and the objects kept across loads, indexed in one
// SceneTree; load requests that take effect at the end of the frame; destruction of the objects
// queued for it. Tearing a scene down is linear in its size.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/engine.hpp"
#include "engine/services/scene_manager.hpp"
#include "runtime/behaviour_runner.hpp"
#include "runtime/scene.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/system.hpp"

namespace runtime {

class SceneDirector : public engine::SceneManager {
  public:
    SceneDirector(engine::SceneTree& tree, SceneLoader& loader, BehaviourRunner& runner,
                  engine::Engine& engine, World& world,
                  const std::vector<std::unique_ptr<System>>& systems);
    ~SceneDirector() override;

    engine::SceneTree& tree() const { return m_tree; }
    Scene* scene() { return m_scene.get(); }
    const std::vector<std::shared_ptr<engine::Object>>& survivors() const { return m_survivors; }

    // Opens the first scene (throws SceneError), or one already loaded.
    void start(const std::string& sceneName);
    void start(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene)); }
    // Adds a surviving object built from an include file (the ads manager) before any scene.
    engine::Object& addSurvivor(const std::string& includePath);
    // Adds a root object to the running scene.
    engine::Object& addSceneRoot(std::shared_ptr<engine::Object> root);
    void forEachRoot(const std::function<void(engine::Object&)>& visit) const;

    // Frame phase 7: the objects queued for destruction, then the scene change requested.
    void endOfFrame();
    // Destroys every object; the runtime's last act.
    void tearDown();

    // SceneManager
    void loadScene(const std::string& name) override;
    void loadScene(int buildIndex) override;
    void reloadActiveScene() override;
    std::string activeSceneName() const override;
    int activeSceneIndex() const override;
    void dontDestroyOnLoad(engine::Object& root) override;

    // How many scenes have been put in place, the first one included: a frame whose count
    // grew loaded one.
    int scenesLoaded() const { return m_scenesLoaded; }

    // Set when a requested load failed its checks; the current scene stays.
    const std::vector<std::string>& lastLoadProblems() const { return m_lastLoadProblems; }

  private:
    struct SceneRequest {
        std::string name;
        int index = -1;
    };

    void destroyQueued();
    void applySceneRequest();
    void replaceScene(std::unique_ptr<Scene> next);
    void unloadScene();
    void destroyTree(engine::Object& root, bool notifySystems);
    void request(SceneRequest request, engine::TraceFields traced);

    SceneLoader& m_loader;
    BehaviourRunner& m_runner;
    engine::Engine& m_engine;
    World& m_world;
    const std::vector<std::unique_ptr<System>>& m_systems;
    engine::SceneTree& m_tree;
    std::unique_ptr<Scene> m_scene;
    std::vector<std::shared_ptr<engine::Object>> m_survivors;
    std::optional<SceneRequest> m_request;
    std::vector<std::string> m_lastLoadProblems;
    int m_scenesLoaded = 0;
};

}  // namespace runtime
