/*
 * Resolves slash-separated object paths against a scene's root objects; Scene::find passes its own
 * roots to the shared search.
 */
#include "runtime/scene.hpp"

namespace runtime {

engine::Object* findInRoots(const std::vector<std::shared_ptr<engine::Object>>& roots,
                            std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->name() == head) {
            // For "Canvas/pausepnl", "pausepnl" goes to the first root named "Canvas"; a later
            // root of that name is not tried.
            return slash == std::string_view::npos ? root.get()
                                                   : root->find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

engine::Object* Scene::find(std::string_view path) const {
    return findInRoots(roots, path);
}

void Scene::addRoot(std::shared_ptr<engine::Object> root) {
    roots.push_back(std::move(root));
}

}  // namespace runtime
