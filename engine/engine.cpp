#include "engine/engine.hpp"

#include <stdexcept>

#include "engine/audio_listener.hpp"
#include "engine/scene_tree.hpp"
#include "engine/trace.hpp"

namespace engine {

namespace {
Engine* g_current = nullptr;
thread_local const std::string* t_refLabel = nullptr;
const std::string kNoLabel;
}  // namespace

// Engines nest (a test may build one inside another); the newest is current.
Engine::Engine() : m_previous(g_current) {
    g_current = this;
}

Engine::~Engine() {
    g_current = m_previous;
}

Engine& Engine::current() {
    if (g_current == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *g_current;
}

bool Engine::installed() {
    return g_current != nullptr;
}

Session& session() {
    return Engine::current().session;
}

Session* sessionIfAny() {
    return g_current != nullptr ? &g_current->session : nullptr;
}

PreferenceStore& prefs() {
    Engine& e = Engine::current();
    if (e.prefs == nullptr) {
        throw std::logic_error("no preference store is open");
    }
    return *e.prefs;
}

SceneManager& scenes() {
    Engine& e = Engine::current();
    if (e.scenes == nullptr) {
        throw std::logic_error("no scene manager is running");
    }
    return *e.scenes;
}

const WorldQuery& worldQuery() {
    static const WorldQuery nothingSolid;
    const Engine& e = Engine::current();
    return e.worldQuery != nullptr ? *e.worldQuery : nothingSolid;
}

Camera* mainCamera() {
    Engine& e = Engine::current();
    return e.tree != nullptr ? e.tree->mainCamera() : nullptr;
}

bool tracing() {
    return g_current != nullptr && g_current->traceSink != nullptr &&
           g_current->traceSink->enabled();
}

void trace(std::string_view ev, TraceFields fields) {
    if (tracing()) {
        g_current->traceSink->write(ev, std::move(fields));
    }
}

const std::string& currentRefLabel() {
    return t_refLabel != nullptr ? *t_refLabel : kNoLabel;
}

RefScope::RefScope(const std::string* label) : m_previous(t_refLabel) {
    if (label != nullptr && !label->empty()) {
        t_refLabel = label;
    }
}

RefScope::~RefScope() {
    t_refLabel = m_previous;
}

void AudioListener::setVolume(float volume) {
    m_volume = volume;
    if (tracing()) {
        trace("listener", {{"volume", volume}});
    }
}

}  // namespace engine
