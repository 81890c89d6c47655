/*
 * Runs the game frame by frame and owns the current scene, the objects that survive scene changes,
 * and the systems that hook into each frame. step is the centre: it runs due script commands, then
 * behaviours and systems in a fixed order, then removes objects, changes scene, renders and
 * advances the clock. Scene loads asked for during a frame are only noted, and objects marked for
 * destruction stay until late in the step, so neither disappears in the middle of an update.
 * Behaviour hooks run through guarded, which logs a standard exception and lets the run go on.
 */
#include "runtime/runtime.hpp"

#include <algorithm>

#include "engine/parts/builtin_parts.hpp"

namespace runtime {

namespace {
const char* kindName(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Autopilot:
            return "autopilot";
        case ScriptCommand::Kind::AdSim:
            return "adsim";
        default:
            return "command";
    }
}
}  // namespace

// The loader takes the folder from m_config because the parameter has been moved from by then, so
// m_config must be declared before m_loader.
Runtime::Runtime(const engine::ClassRegistry& registry, RuntimeConfig config)
    : m_registry(registry), m_config(std::move(config)), m_loader(registry, m_config.contentDir) {
    m_engine.traceSink = &m_trace;
    m_engine.scenes = this;
    m_engine.log.setEcho(m_config.echoLog);
    m_engine.random.seed(m_config.seed);
    m_engine.app.setHeadless(m_config.headless);
    m_engine.device.setMemoryMB(m_config.memoryMB.value_or(engine::Device::systemMemoryMB()));
    m_engine.device.setNetworkReachable(!m_config.offline);
    std::error_code ec;
    // The error_code form reports failure without throwing, so a missing directory is logged and
    // setup continues. It comes first because the log and the preferences both live in that
    // directory.
    std::filesystem::create_directories(m_config.dataDir, ec);
    if (ec) {
        m_engine.log.error("cannot create the data directory " + m_config.dataDir.string() + ": " +
                           ec.message());
    }
    m_engine.log.openFile((m_config.dataDir / "log.txt").string());
    m_prefs = std::make_unique<engine::PreferenceStore>(
        m_config.dataDir / "prefs.json",
        [this](const std::string& message) { m_engine.log.error(message); });
    m_prefs->setWriteHook([](const std::string& key, const nlohmann::json& value) {
        engine::trace("pref", {{"key", key}, {"value", value}});
    });
    // The engine gets a plain pointer, while m_prefs keeps ownership.
    m_engine.prefs = m_prefs.get();
}

// All onDestroy hooks run before any root is released, so they can still reach other objects.
// Preferences are flushed after the hooks, which may have changed them, and the trace closes last
// so it can still take what they wrote.
Runtime::~Runtime() {
    if (m_scene) {
        for (auto& root : m_scene->roots) {
            destroyTree(*root);
        }
    }
    for (auto& root : m_survivors) {
        destroyTree(*root);
    }
    m_prefs->flush();
    m_scene.reset();
    m_survivors.clear();
    m_trace.close();
}

void Runtime::addSystem(std::unique_ptr<System> system) {
    m_systems.push_back(std::move(system));
}

// Registering a kind again replaces its earlier handler.
void Runtime::setCommandHandler(ScriptCommand::Kind kind, CommandHandler handler) {
    m_handlers[kind] = std::move(handler);
}

engine::Object& Runtime::addSurvivor(const std::string& includePath) {
    auto obj = m_loader.instantiate(includePath, m_survivors);
    // The object joins the survivors before its behaviours awake, so a lookup made from awake can
    // find it.
    m_survivors.push_back(obj);
    // A temporary scene serves only to collect the slots, which are then copied to the survivor
    // list. Each behaviour awakes before the next is listed, so findBehaviour does not see the
    // later ones yet.
    Scene holder;
    holder.registerBehaviours(*obj, m_loadCounter);
    for (auto& slot : holder.behaviours) {
        m_survivorBehaviours.push_back(slot);
        awakeIfActive(m_survivorBehaviours.back());
    }
    return *obj;
}

void Runtime::start(const std::string& sceneName) {
    if (engine::tracing()) {
        engine::trace("load", {{"name", sceneName}});
    }
    // A SceneError from load passes to the caller here, unlike in applySceneRequest.
    replaceScene(m_loader.load(sceneName, m_survivors));
}

engine::Micros Runtime::frameLength() const {
    uint64_t frame = m_engine.clock.frame();
    // Taking the difference of two rounded totals keeps rounding errors from adding up. At 60 fps
    // the totals are 0, 16666, 33333 and 50000, so the lengths are 16666, 16667 and 16667, and 60
    // frames make exactly one second. The frame rate must not be 0.
    auto at = [&](uint64_t f) {
        return static_cast<engine::Micros>(f * 1000000ULL / m_config.fps);
    };
    return at(frame + 1) - at(frame);
}

void Runtime::step() {
    // Read once, before the clock advances, so physics and lateUpdate work with the same delta.
    engine::Micros delta = m_engine.clock.delta();
    runScriptCommands();
    for (auto& s : m_systems) {
        s->input(*this);
    }
    // Comes before physics and update, so a behaviour whose start ran here also gets its first
    // update in this frame.
    startBehaviours();
    for (auto& s : m_systems) {
        s->physics(*this, delta);
    }
    updateBehaviours();
    for (auto& s : m_systems) {
        s->lateUpdate(*this, delta);
    }
    m_engine.scheduler.runDue(m_engine.clock.now());
    for (auto& s : m_systems) {
        s->callbacks(*this);
    }
    // Removal comes before the scene change, and both before render, so a newly loaded scene is
    // drawn in this same frame. Its behaviours have been awoken by then but start only in the next
    // step.
    destroyRequested();
    applySceneRequest();
    for (auto& s : m_systems) {
        s->render(*this);
    }
    m_prefs->beginFlush();
    m_trace.flush();
    m_engine.clock.advance(frameLength());
}

void Runtime::stepUntil(engine::Micros time) {
    // A time scale left at 0 must not hang a headless run: real time bounds it too.
    engine::Micros realLimit = time * 4 + engine::toMicros(10);
    // A frame that lands exactly on the target still runs, because the comparison includes it. At
    // normal speed the first limit ends the loop; with game time standing still, the second one
    // does.
    while (m_engine.clock.now() <= time && m_engine.clock.unscaledNow() <= realLimit &&
           !quitRequested()) {
        step();
    }
}

void Runtime::runScriptCommands() {
    // Runs every command that has come due, in script order, even if several fall in one frame. It
    // stops at the first later one, which is enough because script times never decrease.
    while (m_nextCommand < m_script.commands.size() &&
           m_script.commands[m_nextCommand].atMicros <= m_engine.clock.now()) {
        runCommand(m_script.commands[m_nextCommand++]);
    }
}

void Runtime::runCommand(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    std::string where = "script line " + std::to_string(command.line) + ": ";
    switch (command.kind) {
        case Kind::Call: {
            engine::Behaviour* target = findBehaviour(command.target);
            const engine::ClassInfo* info = m_registry.find(command.target);
            const engine::OperationInfo* op =
                info != nullptr ? info->operation(command.operation) : nullptr;
            if (target == nullptr || op == nullptr) {
                m_engine.log.error(where + "no live " + command.target + " with an operation " +
                                   command.operation);
                return;
            }
            engine::OperationArg arg;
            if (command.argument) {
                // Copies the int or string out of the command's variant into the engine's own
                // argument type.
                std::visit([&](const auto& v) { arg = v; }, *command.argument);
            }
            // The kinds must match exactly, with no conversion. An operation without an argument
            // refuses even an empty string, because command.argument is set in that case.
            bool fits =
                (op->arg == engine::ArgKind::None && !command.argument) ||
                (op->arg == engine::ArgKind::Int && std::holds_alternative<int>(arg)) ||
                (op->arg == engine::ArgKind::String && std::holds_alternative<std::string>(arg));
            if (!fits) {
                m_engine.log.error(where + command.target + "." + command.operation +
                                   " takes a different argument");
                return;
            }
            guarded(*target, command.operation.c_str(), [&] { op->call(*target, arg); });
            return;
        }
        case Kind::Click:
            click(command.target);
            return;
        case Kind::Type: {
            engine::Object* obj = find(command.target);
            auto* field = obj != nullptr ? obj->get<engine::InputField>() : nullptr;
            if (field == nullptr) {
                m_engine.log.error(where + "no input field at " + command.target);
                return;
            }
            field->setText(command.text);
            return;
        }
        case Kind::Contact: {
            engine::Object* player = truck();
            if (player == nullptr) {
                m_engine.log.error(where + "no active object tagged Player to touch " +
                                   command.target);
                return;
            }
            engine::Object* zone = findByTag(command.target);
            // With no object carrying the tag, a trigger zone is made at the player's position, so
            // a script can touch a tag the scene does not contain. It stays among the scene's
            // roots, where a later contact with the same tag can find it.
            if (zone == nullptr && m_scene) {
                auto made = std::make_shared<engine::Object>("zone:" + command.target);
                made->setTag(command.target);
                made->add<engine::BoxCollider>().isTrigger = true;
                made->localPosition = player->position();
                m_scene->addRoot(made);
                zone = made.get();
            }
            if (zone != nullptr) {
                dispatchContact(*player, *zone, true);
            }
            return;
        }
        case Kind::Network:
            m_engine.device.setNetworkReachable(command.on);
            return;
        case Kind::Memory:
            m_engine.device.setMemoryMB(command.number);
            return;
        case Kind::Background:
        case Kind::Foreground:
            setBackground(command.kind == Kind::Background);
            return;
        case Kind::Quit:
            m_engine.app.quit();
            return;
        case Kind::Autopilot:
        case Kind::AdSim: {
            auto it = m_handlers.find(command.kind);
            // These commands depend on a handler registered by the host, and without one the line
            // is logged and skipped.
            if (it == m_handlers.end()) {
                m_engine.log.error(where + kindName(command.kind) +
                                   " is not available in this run");
                return;
            }
            it->second(command);
            return;
        }
    }
}

void Runtime::guarded(engine::Behaviour& behaviour, const char* what,
                      const std::function<void()>& fn) {
    // Only exceptions derived from std::exception are caught; others pass through. The message
    // reads the behaviour after fn has thrown, so it must still exist at that point.
    try {
        fn();
    } catch (const std::exception& e) {
        m_engine.log.error(behaviour.object().path() + ":" + behaviour.kind() + "." + what + ": " +
                           e.what());
    }
}

// Copies, survivors first: a handler may register behaviours or move them between lists.
std::vector<BehaviourSlot> Runtime::snapshotSlots() const {
    // Each slot holds its owner weakly, so callers lock it before touching the behaviour pointer.
    std::vector<BehaviourSlot> slots = m_survivorBehaviours;
    if (m_scene) {
        slots.insert(slots.end(), m_scene->behaviours.begin(), m_scene->behaviours.end());
    }
    return slots;
}

void Runtime::awakeIfActive(BehaviourSlot& slot) {
    auto owner = slot.owner.lock();
    if (!owner || slot.behaviour->awoken || !owner->activeInHierarchy()) {
        return;
    }
    // Set before the call, so an awake that throws or leads back here is not run again. An
    // inactive object keeps the flag clear and is tried again in later frames.
    slot.behaviour->awoken = true;
    guarded(*slot.behaviour, "awake", [&] { slot.behaviour->awake(); });
}

void Runtime::startBehaviours() {
    std::vector<BehaviourSlot> slots = snapshotSlots();
    // Everything awakes before anything starts, so start can rely on what other behaviours set up
    // in awake.
    for (auto& slot : slots) {
        awakeIfActive(slot);
    }
    for (auto& slot : slots) {
        auto owner = slot.owner.lock();
        engine::Behaviour* b = slot.behaviour;
        // A disabled behaviour has already awoken but waits here until it is enabled. Behaviours
        // registered during this pass are not in the copy and get their turn next frame.
        if (owner && !b->started && b->enabled() && owner->activeInHierarchy()) {
            b->started = true;
            guarded(*b, "start", [&] { b->start(); });
        }
    }
}

void Runtime::updateBehaviours() {
    for (const BehaviourSlot& slot : snapshotSlots()) {
        auto owner = slot.owner.lock();
        engine::Behaviour* b = slot.behaviour;
        // Checked just before each call, so a behaviour disabled by an earlier update in the same
        // frame is skipped. The locked owner keeps the object alive during the call.
        if (owner && b->started && b->enabled() && owner->activeInHierarchy()) {
            guarded(*b, "update", [&] { b->update(); });
        }
    }
}

// Runs the shutdown hooks for an object and its descendants but frees nothing; the caller drops
// the objects afterwards. Systems hear of each object before its own behaviours do.
void Runtime::destroyTree(engine::Object& root) {
    forEachObject(root, [&](engine::Object& obj) {
        for (auto& s : m_systems) {
            s->objectDestroyed(obj);
        }
        for (const auto& part : obj.parts()) {
            if (auto* b = dynamic_cast<engine::Behaviour*>(part.get())) {
                // onDestroy pairs with awake, so a behaviour that never awoke skips it, while
                // shutDown runs for every one.
                if (b->awoken) {
                    guarded(*b, "onDestroy", [&] { b->onDestroy(); });
                }
                b->shutDown();
            }
        }
    });
}

void Runtime::destroyRequested() {
    auto sweep = [&](std::vector<std::shared_ptr<engine::Object>>& roots) {
        // Collected first and destroyed later, because detaching a child or erasing a root changes
        // the lists being walked.
        std::vector<std::shared_ptr<engine::Object>> doomed;
        auto collect = [&](auto&& self, engine::Object& obj) -> void {
            for (const auto& child : obj.children()) {
                // The walk does not go below a marked object, since destroyTree covers its whole
                // subtree. A marked child of a marked parent is thus torn down only once.
                if (child->destroyRequested()) {
                    doomed.push_back(child);
                } else {
                    self(self, *child);
                }
            }
        };
        for (auto& root : roots) {
            if (root->destroyRequested()) {
                doomed.push_back(root);
            } else {
                collect(collect, *root);
            }
        }
        for (auto& obj : doomed) {
            destroyTree(*obj);
            if (obj->parent() != nullptr) {
                obj->parent()->detachChild(*obj);
            } else {
                roots.erase(std::remove(roots.begin(), roots.end(), obj), roots.end());
            }
        }
        return !doomed.empty();
    };
    bool any = sweep(m_survivors);
    if (m_scene) {
        // sweep stands on the left so that it runs even when any is already true.
        any = sweep(m_scene->roots) || any;
    }
    if (any) {
        auto prune = [](std::vector<BehaviourSlot>& slots) {
            // Works only after sweep has returned, because its doomed list still holds the objects
            // until then and their owners would not count as expired.
            slots.erase(std::remove_if(slots.begin(), slots.end(),
                                       [](const BehaviourSlot& s) { return s.owner.expired(); }),
                        slots.end());
        };
        prune(m_survivorBehaviours);
        if (m_scene) {
            prune(m_scene->behaviours);
        }
    }
}

void Runtime::loadScene(const std::string& name) {
    if (engine::tracing()) {
        engine::trace("load", {{"name", name}});
    }
    // Only noted here, so the last request made in a frame wins. The index -1 means that the name
    // decides.
    m_request = SceneRequest{name, -1};
}

void Runtime::loadScene(int buildIndex) {
    if (engine::tracing()) {
        engine::trace("load", {{"index", buildIndex}});
    }
    m_request = SceneRequest{"", buildIndex};
}

void Runtime::reloadActiveScene() {
    std::string name = activeSceneName();
    if (engine::tracing()) {
        engine::trace("load", {{"name", name}});
    }
    m_request = SceneRequest{name, -1};
}

std::string Runtime::activeSceneName() const {
    return m_scene ? m_scene->name : "";
}

int Runtime::activeSceneIndex() const {
    return m_scene ? m_scene->buildIndex : -1;
}

void Runtime::dontDestroyOnLoad(engine::Object& root) {
    // Survival applies to whole trees, so a call on a nested object keeps its topmost ancestor and
    // everything under it.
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
    // Copied before the erase, which could otherwise release the last reference to the tree.
    std::shared_ptr<engine::Object> kept = *it;
    m_scene->roots.erase(it);
    m_survivors.push_back(kept);
    auto& slots = m_scene->behaviours;
    for (auto s = slots.begin(); s != slots.end();) {
        auto owner = s->owner.lock();
        engine::Object* o = owner.get();
        // Climbs from the slot's owner until it meets top or runs out of parents. A slot from
        // another tree, or with an expired owner, ends at null and stays with the scene.
        while (o != nullptr && o != top) {
            o = o->parent();
        }
        if (o == top) {
            m_survivorBehaviours.push_back(*s);
            s = slots.erase(s);
        } else {
            ++s;
        }
    }
}

void Runtime::applySceneRequest() {
    if (!m_request) {
        return;
    }
    SceneRequest request = *m_request;
    // Cleared before loading, so a request made by an awake in the new scene is kept for the next
    // frame instead of being wiped.
    m_request.reset();
    std::string name = request.name;
    if (request.index >= 0) {
        const auto& order = m_loader.buildOrder();
        // With three scenes in the build order, indexes 0 to 2 are accepted and 3 is logged,
        // leaving the current scene in place.
        if (request.index >= static_cast<int>(order.size())) {
            m_engine.log.error("scene load: no scene at build index " +
                               std::to_string(request.index));
            return;
        }
        name = order[static_cast<size_t>(request.index)];
    }
    try {
        // load has to finish before replaceScene begins, so a SceneError from it leaves the
        // current scene untouched.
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

void Runtime::replaceScene(std::unique_ptr<Scene> next) {
    // The old scene's hooks run while m_scene still points to it, so their lookups work; the
    // assignment below then releases it. Survivors are not touched.
    if (m_scene) {
        for (auto& root : m_scene->roots) {
            destroyTree(*root);
        }
    }
    m_scene = std::move(next);
    m_engine.render = m_scene->render;
    if (engine::tracing()) {
        engine::trace("scene", {{"name", m_scene->name}});
    }
    // Systems are told about the scene first, so each awake runs after they have prepared for it.
    for (auto& s : m_systems) {
        s->sceneLoaded(*this, *m_scene);
    }
    for (auto& slot : m_scene->behaviours) {
        awakeIfActive(slot);
    }
}

void Runtime::forEachRoot(const std::function<void(engine::Object&)>& visit) const {
    if (m_scene) {
        for (const auto& root : m_scene->roots) {
            visit(*root);
        }
    }
    for (const auto& root : m_survivors) {
        visit(*root);
    }
}

engine::Object* Runtime::find(std::string_view path) const {
    // The current scene takes precedence over a survivor with the same path.
    engine::Object* found = m_scene ? m_scene->find(path) : nullptr;
    return found != nullptr ? found : findInRoots(m_survivors, path);
}

engine::Object* Runtime::findByTag(const std::string& tag, bool activeOnly) const {
    engine::Object* found = nullptr;
    forEachRoot([&](engine::Object& root) {
        forEachObject(root, [&](engine::Object& obj) {
            // The walk cannot stop early, so the null test is what keeps the first match. Scene
            // objects are visited before survivors and win over them.
            if (found == nullptr && obj.tag() == tag && (!activeOnly || obj.activeInHierarchy())) {
                found = &obj;
            }
        });
    });
    return found;
}

engine::Behaviour* Runtime::findBehaviour(const std::string& className) const {
    auto search = [&](const std::vector<BehaviourSlot>& slots) -> engine::Behaviour* {
        for (const auto& slot : slots) {
            // The behaviour pointer may dangle once its owner is gone, so expiry is tested before
            // it is used.
            if (!slot.owner.expired() && slot.behaviour->kind() == className) {
                return slot.behaviour;
            }
        }
        return nullptr;
    };
    engine::Behaviour* found = m_scene ? search(m_scene->behaviours) : nullptr;
    return found != nullptr ? found : search(m_survivorBehaviours);
}

engine::Object* Runtime::truck() const {
    return findByTag("Player");
}

void Runtime::dispatchContact(engine::Object& a, engine::Object& b, bool begin) {
    engine::Object* player = truck();
    // Observers hear only of contacts that begin and involve the player, whichever side it is on,
    // while the behaviours below are told of every contact and its end.
    if (begin && (player == &a || player == &b)) {
        engine::Object& other = player == &a ? b : a;
        if (engine::tracing()) {
            engine::trace("contact", {{"tag", other.tag()}, {"obj", other.path()}});
        }
        for (const auto& observer : m_contactObservers) {
            observer(*player, other);
        }
    }
    auto deliver = [&](engine::Object& self, engine::Object& other) {
        for (auto* behaviour : self.getAll<engine::Behaviour>()) {
            // Tested for each behaviour because an earlier handler may have disabled it or
            // deactivated the object.
            if (!behaviour->enabled() || !self.activeInHierarchy()) {
                continue;
            }
            guarded(*behaviour, begin ? "onTriggerEnter" : "onTriggerExit", [&] {
                if (begin) {
                    behaviour->onTriggerEnter(other);
                } else {
                    behaviour->onTriggerExit(other);
                }
            });
        }
    };
    // Keep both alive while their handlers run: a handler may destroy either.
    auto keepA = a.shared_from_this();
    auto keepB = b.shared_from_this();
    deliver(a, b);
    deliver(b, a);
}

bool Runtime::click(const std::string& path) {
    engine::Object* obj = find(path);
    auto* button = obj != nullptr ? obj->get<engine::Button>() : nullptr;
    if (button == nullptr) {
        m_engine.log.error("click: no button at " + path);
        return false;
    }
    // A refused press is logged as information, since the button exists, while a missing button is
    // an error.
    if (!button->press()) {
        m_engine.log.info("click: " + path + " is inactive or not interactable");
        return false;
    }
    return true;
}

void Runtime::setBackground(bool background) {
    m_engine.app.setInBackground(background);
    m_prefs->flush();
    for (const BehaviourSlot& slot : snapshotSlots()) {
        auto owner = slot.owner.lock();
        // Behaviours that are disabled or on inactive objects are told as well, as long as they
        // have awoken.
        if (owner && slot.behaviour->awoken) {
            guarded(*slot.behaviour, "onApplicationPause",
                    [&] { slot.behaviour->onApplicationPause(background); });
        }
    }
}

}  // namespace runtime
