#pragma once
// Scene loading as behaviours see it: requests take effect at the end of the frame, replacing
// the whole scene except objects marked to survive.

#include <string>

namespace engine {

class Object;

class SceneManager {
  public:
    virtual ~SceneManager() = default;
    virtual void loadScene(const std::string& name) = 0;
    virtual void loadScene(int buildIndex) = 0;
    virtual void reloadActiveScene() = 0;
    virtual std::string activeSceneName() const = 0;
    virtual int activeSceneIndex() const = 0;
    // Keeps a root object (and its children) across every later scene load.
    virtual void dontDestroyOnLoad(Object& root) = 0;
};

}  // namespace engine
