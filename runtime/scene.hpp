#pragma once
// A loaded scene: its root objects and its behaviours in start order.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/render_settings.hpp"

namespace runtime {

// A behaviour and the object that owns it, so that a destroyed object is noticed.
struct BehaviourSlot {
    std::weak_ptr<engine::Object> owner;
    engine::Behaviour* behaviour = nullptr;
    int order = 0;
    uint64_t sequence = 0;  // load order, breaking ties between equal orders
};

class Scene {
  public:
    std::string name;
    int buildIndex = -1;
    std::string file;
    engine::RenderSettings render;
    std::vector<std::shared_ptr<engine::Object>> roots;
    std::vector<BehaviourSlot> behaviours;

    // Finds an object by its path from the scene root ("Canvas/pausepnl").
    engine::Object* find(std::string_view path) const;
    void addRoot(std::shared_ptr<engine::Object> root);
    // Registers every behaviour under `root` in start order.
    void registerBehaviours(engine::Object& root, uint64_t& loadCounter);
    void sortBehaviours();
};

// Finds an object by its path ("Canvas/pausepnl") among root objects; null when none.
engine::Object* findInRoots(const std::vector<std::shared_ptr<engine::Object>>& roots,
                            std::string_view path);

// Visits `root` and every descendant, parents first.
template <class F>
void forEachObject(engine::Object& root, F&& visit) {
    visit(root);
    for (const auto& child : root.children()) {
        forEachObject(*child, visit);
    }
}

}  // namespace runtime
