#pragma once
// The services behind engine/: one Engine per run, installed by the runtime. Behaviours reach
// them through the accessor headers in engine/access/, each of which gives one service; this
// header is for what sets the engine up (the runtime, the app, tests).

#include <memory>

#include "engine/access/ad_display.hpp"
#include "engine/access/ad_services.hpp"
#include "engine/access/app.hpp"
#include "engine/access/clock.hpp"
#include "engine/access/device.hpp"
#include "engine/access/listener.hpp"
#include "engine/access/log.hpp"
#include "engine/access/main_thread.hpp"
#include "engine/access/random.hpp"
#include "engine/access/render_settings.hpp"
#include "engine/access/scheduler.hpp"
#include "engine/access/world_query.hpp"
#include "engine/app.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/sdk/ad_display.hpp"
#include "engine/sdk/ads_sdk.hpp"
#include "engine/services/audio_listener.hpp"
#include "engine/services/device.hpp"
#include "engine/services/game_clock.hpp"
#include "engine/services/log.hpp"
#include "engine/services/main_thread_queue.hpp"
#include "engine/services/random.hpp"
#include "engine/services/render_settings.hpp"
#include "engine/services/world_query.hpp"
#include "engine/session.hpp"

namespace engine {

class AnalyticsSdk;
class CrashReporter;
class PreferenceStore;
class Camera;
class SceneManager;
class SceneTree;
class TraceSink;

// As engine/access/ declares them; the headers there also give the services' classes.
PreferenceStore& prefs();
SceneManager& scenes();
Camera* mainCamera();

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool installed();

    GameClock clock;
    Scheduler scheduler;
    Log log;
    Random random;
    Device device;
    App app;
    AudioListener listener;
    RenderSettings render;
    AdDisplay adDisplay;
    AdServices adServices;
    MainThreadQueue mainThread;
    Session session;
    PreferenceStore* prefs = nullptr;
    SceneManager* scenes = nullptr;
    SceneTree* tree = nullptr;
    TraceSink* traceSink = nullptr;
    AnalyticsSdk* analytics = nullptr;       // null: checks answer Missing
    CrashReporter* crashReporter = nullptr;  // null: caught exceptions are only logged
    const WorldQuery* worldQuery = nullptr;  // null: no scenery is solid

  private:
    struct Host;
    Engine* m_previous;
    std::unique_ptr<Host> m_host;
};

}  // namespace engine
