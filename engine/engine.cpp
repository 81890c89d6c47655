#include "engine/engine.hpp"

#include <stdexcept>

#include "engine/access/analytics.hpp"
#include "engine/access/crash_reports.hpp"
#include "engine/access/main_camera.hpp"
#include "engine/access/prefs.hpp"
#include "engine/access/scenes.hpp"
#include "engine/core/core_host.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {

namespace {
Engine* g_current = nullptr;
}  // namespace

// The engine as its object model's host.
struct Engine::Host final : CoreHost {
    explicit Host(Engine& engine) : m_engine(engine) {}
    TraceSink* traceSink() const override { return m_engine.traceSink; }
    Scheduler& sequenceQueue() override { return m_engine.scheduler; }
    Micros gameNow() const override { return m_engine.clock.now(); }
    void logError(const std::string& message) override { m_engine.log.error(message); }
    void reportCaughtException(const std::string& where, const std::string& message) override {
        m_engine.log.error(where + ": " + message);
        engine::reportCaughtException(where, message);
    }
    Engine& m_engine;
};

// Engines nest (a test may build one inside another); the newest is current.
Engine::Engine() : m_previous(g_current) {
    g_current = this;
    m_host = std::make_unique<Host>(*this);
}

Engine::~Engine() {
    m_host.reset();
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

GameClock& time() {
    return Engine::current().clock;
}

Scheduler& scheduler() {
    return Engine::current().scheduler;
}

Log& log() {
    return Engine::current().log;
}

Random& random() {
    return Engine::current().random;
}

Device& device() {
    return Engine::current().device;
}

App& app() {
    return Engine::current().app;
}

AudioListener& listener() {
    return Engine::current().listener;
}

RenderSettings& renderSettings() {
    return Engine::current().render;
}

MainThreadQueue& mainThread() {
    return Engine::current().mainThread;
}

AdDisplay& adDisplay() {
    return Engine::current().adDisplay;
}

AdServices& adServices() {
    return Engine::current().adServices;
}

AdsSdk& adsSdk() {
    AdsSdk* installed = adServices().ads;
    return installed != nullptr ? *installed : nullAdsSdk();
}

ConsentSdk& consentSdk() {
    ConsentSdk* installed = adServices().consent;
    return installed != nullptr ? *installed : nullConsentSdk();
}

AnalyticsSdk& analytics() {
    AnalyticsSdk* installed = Engine::current().analytics;
    return installed != nullptr ? *installed : nullAnalytics();
}

CrashReporter* crashReporter() {
    return Engine::installed() ? Engine::current().crashReporter : nullptr;
}

void reportCaughtException(const std::string& where, const std::string& message) {
    if (CrashReporter* reporter = crashReporter()) {
        reporter->reportException(where, message);
    }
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
    return e.tree != nullptr ? mainCameraOf(*e.tree) : nullptr;
}

}  // namespace engine
