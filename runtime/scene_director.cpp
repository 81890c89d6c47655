/*
 * Keeps one running scene beside a list of surviving root objects and carries both through
 * loading, awakening and destruction. loadScene and reloadActiveScene only record a request;
 * endOfFrame first empties the destroy queue and then carries the request out, so the scene is not
 * swapped in the middle of a frame. The next scene is built in full before the old one is
 * unloaded, which lets a failed load leave the old one running. A root is owned by m_scene->roots
 * or by m_survivors while m_tree indexes both, so a change to either list goes with a matching
 * call on the tree.
 */
#include "runtime/scene_director.hpp"

#include <algorithm>

#include "engine/core/trace.hpp"
#include "runtime/world.hpp"

namespace runtime {

namespace {

// The result owns nothing: it holds good only while `roots` keeps its objects.
std::vector<engine::Object*> pointers(const std::vector<std::shared_ptr<engine::Object>>& roots) {
    std::vector<engine::Object*> out;
    out.reserve(roots.size());
    for (const auto& root : roots) {
        out.push_back(root.get());
    }
    return out;
}

}  // namespace

SceneDirector::SceneDirector(engine::SceneTree& tree, SceneLoader& loader, BehaviourRunner& runner,
                             engine::Engine& engine, World& world,
                             const std::vector<std::unique_ptr<System>>& systems)
    : m_loader(loader),
      m_runner(runner),
      m_engine(engine),
      m_world(world),
      m_systems(systems),
      m_tree(tree) {}

SceneDirector::~SceneDirector() = default;

void SceneDirector::tearDown() {
    std::vector<engine::Object*> roots;
    forEachRoot([&](engine::Object& root) {
        destroyTree(root, false);
        roots.push_back(&root);
    });
    // Systems hear of the whole teardown once, after the behaviours have ended. The owning lists
    // are emptied last, because `roots` holds raw pointers that must stay valid through the
    // release.
    for (const auto& s : m_systems) {
        s->sceneUnloading(m_world);
    }
    m_tree.release(roots);
    m_scene.reset();
    m_survivors.clear();
}

void SceneDirector::start(const std::string& sceneName) {
    if (engine::tracing()) {
        engine::trace("load", {{"name", sceneName}});
    }
    replaceScene(m_loader.load(sceneName, m_survivors));
}

engine::Object& SceneDirector::addSurvivor(const std::string& includePath) {
    auto obj = m_loader.instantiate(includePath, m_survivors);
    m_survivors.push_back(obj);
    m_tree.adopt(*obj, engine::TreeDomain::Survivor);
    // The object is listed and indexed by now, so behaviours woken here already find it among the
    // roots.
    m_runner.awakeSubtree(*obj);
    return *obj;
}

// Needs a scene in place. Unlike addSurvivor, it makes no awake call of its own.
engine::Object& SceneDirector::addSceneRoot(std::shared_ptr<engine::Object> root) {
    m_scene->addRoot(root);
    m_tree.adopt(*root, engine::TreeDomain::Scene);
    return *root;
}

// Walks the live lists, scene roots before survivors, so `visit` must not add, remove or move a
// root.
void SceneDirector::forEachRoot(const std::function<void(engine::Object&)>& visit) const {
    if (m_scene) {
        for (const auto& root : m_scene->roots) {
            visit(*root);
        }
    }
    for (const auto& root : m_survivors) {
        visit(*root);
    }
}

void SceneDirector::endOfFrame() {
    destroyQueued();
    applySceneRequest();
}

// onDestroy and the end of every sequence, parents first; systems hear of each object unless
// the whole scene is going, which they hear of once.
void SceneDirector::destroyTree(engine::Object& root, bool notifySystems) {
    forEachObject(root, [&](engine::Object& obj) {
        if (notifySystems) {
            for (const auto& s : m_systems) {
                s->objectDestroyed(obj);
            }
        }
        m_runner.destroyParts(obj);
    });
}

void SceneDirector::destroyQueued() {
    if (!m_tree.destroyPending()) {
        return;
    }
    for (engine::Object* obj : m_tree.takeDestroyQueue()) {
        if (obj->tree() != &m_tree) {
            continue;  // went with an object destroyed before it in this pass
        }
        // Detaching or erasing may drop the last other owner, and the object is still read after
        // its release, so this reference holds it until the step is done.
        std::shared_ptr<engine::Object> keep = obj->shared_from_this();
        destroyTree(*obj, true);
        m_tree.release({obj});
        if (obj->parent() != nullptr) {
            obj->parent()->detachChild(*obj);
        } else if (m_scene && obj->domain() == engine::TreeDomain::Scene) {
            std::erase(m_scene->roots, keep);
        } else {
            std::erase(m_survivors, keep);
        }
    }
}

// Holds a single request: a second one before the end of the frame replaces the first.
void SceneDirector::request(SceneRequest next, engine::TraceFields traced) {
    if (engine::tracing()) {
        engine::trace("load", std::move(traced));
    }
    m_request = std::move(next);
}

void SceneDirector::loadScene(const std::string& name) {
    request({name, -1}, {{"name", name}});
}

void SceneDirector::loadScene(int buildIndex) {
    request({"", buildIndex}, {{"index", buildIndex}});
}

void SceneDirector::reloadActiveScene() {
    std::string name = activeSceneName();
    request({name, -1}, {{"name", name}});
}

std::string SceneDirector::activeSceneName() const {
    return m_scene ? m_scene->name : "";
}

int SceneDirector::activeSceneIndex() const {
    return m_scene ? m_scene->buildIndex : -1;
}

// Survival goes by whole root: called on a child, it climbs to the top and keeps everything under
// it.
void SceneDirector::dontDestroyOnLoad(engine::Object& root) {
    engine::Object* top = &root;
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    if (!m_scene) {
        return;
    }
    auto it = std::find_if(m_scene->roots.begin(), m_scene->roots.end(),
                           [&](const auto& r) { return r.get() == top; });
    if (it == m_scene->roots.end()) {
        return;  // already a survivor
    }
    m_survivors.push_back(*it);
    m_scene->roots.erase(it);
    m_tree.keep(*top);
}

void SceneDirector::applySceneRequest() {
    if (!m_request) {
        return;
    }
    SceneRequest request = *m_request;
    // Cleared before the load, so a request made while the new scene awakens is left for the next
    // endOfFrame instead of being wiped.
    m_request.reset();
    std::string name = request.name;
    if (request.index >= 0) {
        const auto& order = m_loader.buildOrder();
        // With three scenes in the build order, index 2 picks the last one, and index 3 is logged
        // and dropped.
        if (request.index >= static_cast<int>(order.size())) {
            m_engine.log.error("scene load: no scene at build index " +
                               std::to_string(request.index));
            return;
        }
        name = order[static_cast<size_t>(request.index)];
    }
    try {
        replaceScene(m_loader.load(name, m_survivors));
        m_lastLoadProblems.clear();
    } catch (const SceneError& e) {
        m_lastLoadProblems = e.problems();
        for (const auto& p : e.problems()) {
            m_engine.log.error(p);
        }
        m_engine.log.error("scene \"" + name + "\" was not loaded; the current scene stays");
    }
}

// Ends the old scene's behaviours, tells the systems, and drops its objects from the indexes
// in one pass.
void SceneDirector::unloadScene() {
    if (!m_scene) {
        return;
    }
    for (auto& root : m_scene->roots) {
        destroyTree(*root, false);
    }
    for (const auto& s : m_systems) {
        s->sceneUnloading(m_world);
    }
    // m_scene still owns these objects; they are let go when replaceScene assigns the next scene.
    m_tree.release(pointers(m_scene->roots));
}

void SceneDirector::replaceScene(std::unique_ptr<Scene> next) {
    unloadScene();
    ++m_scenesLoaded;
    m_scene = std::move(next);
    for (auto& root : m_scene->roots) {
        m_tree.adopt(*root, engine::TreeDomain::Scene);
    }
    m_engine.render = m_scene->render;
    if (engine::tracing()) {
        engine::trace("scene", {{"name", m_scene->name}});
    }
    // The objects are indexed and the render settings in place before systems hear of the scene,
    // and behaviours awaken only after that.
    for (const auto& s : m_systems) {
        s->sceneLoaded(m_world, *m_scene);
    }
    m_runner.awakeScene();
}

}  // namespace runtime
