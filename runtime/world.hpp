#pragma once
// What a back end (physics, movers, audio, the window's view, the autoplay) sees of the running
// game: the services, the indexed scene tree, the player's object, contacts, clicks and the
// background switch. Back ends get this, not the whole runtime.

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/engine.hpp"
#include "runtime/scene.hpp"

namespace runtime {

class World {
  public:
    virtual engine::Engine& engine() = 0;
    virtual engine::SceneTree& tree() = 0;
    virtual const std::filesystem::path& contentDir() const = 0;
    // The content folder's materials.json, parsed once; null when there is none.
    virtual const nlohmann::json* materialsTable() const = 0;
    // The scene's roots, then the survivors: for drawing, which visits what is active.
    virtual void forEachRoot(const std::function<void(engine::Object&)>& visit) const = 0;
    // The object the player drives, as the game defines it; null when there is none.
    virtual engine::Object* player() const = 0;
    // Contact begin or end between two objects: reaches the behaviours of both, once each.
    virtual void dispatchContact(engine::Object& a, engine::Object& b, bool begin) = 0;
    // Presses a UI button; false when it was missing, inactive or not interactable (logged).
    virtual bool click(const std::string& path) = 0;
    virtual void setBackground(bool background) = 0;

    virtual ~World() = default;
};

}  // namespace runtime
