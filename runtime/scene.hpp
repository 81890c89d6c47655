#pragma once
// A loaded scene: its name, place in the build order, look, and root objects.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/services/render_settings.hpp"

namespace runtime {

class Scene {
  public:
    std::string name;
    int buildIndex = -1;
    std::string file;
    engine::RenderSettings render;
    std::vector<std::shared_ptr<engine::Object>> roots;

    // Finds an object by its path from the scene root ("Canvas/pausepnl").
    engine::Object* find(std::string_view path) const;
    void addRoot(std::shared_ptr<engine::Object> root);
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
