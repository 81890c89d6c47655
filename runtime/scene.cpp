#include "runtime/scene.hpp"

#include <algorithm>

namespace runtime {

engine::Object* findInRoots(const std::vector<std::shared_ptr<engine::Object>>& roots,
                            std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->name() == head) {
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

void Scene::registerBehaviours(engine::Object& root, uint64_t& loadCounter) {
    forEachObject(root, [&](engine::Object& obj) {
        for (const auto& part : obj.parts()) {
            if (auto* b = dynamic_cast<engine::Behaviour*>(part.get())) {
                behaviours.push_back({obj.weak_from_this(), b, b->startOrder, loadCounter++});
            }
        }
    });
}

void Scene::sortBehaviours() {
    std::stable_sort(behaviours.begin(), behaviours.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

}  // namespace runtime
