#pragma once
// The services behind engine/: one Engine per run, installed by the runtime. Behaviours reach
// them through the accessors below.

#include "engine/ad_display.hpp"
#include "engine/ads_sdk.hpp"
#include "engine/app.hpp"
#include "engine/audio_listener.hpp"
#include "engine/device.hpp"
#include "engine/game_clock.hpp"
#include "engine/log.hpp"
#include "engine/main_thread_queue.hpp"
#include "engine/random.hpp"
#include "engine/render_settings.hpp"
#include "engine/scheduler.hpp"
#include "engine/session.hpp"
#include "engine/world_query.hpp"

namespace engine {

class AnalyticsSdk;
class CrashReporter;
class PreferenceStore;
class Camera;
class SceneManager;
class SceneTree;
class TraceSink;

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
    Engine* m_previous;
};

inline GameClock& time() {
    return Engine::current().clock;
}
inline Scheduler& scheduler() {
    return Engine::current().scheduler;
}
inline Log& log() {
    return Engine::current().log;
}
inline Random& random() {
    return Engine::current().random;
}
inline Device& device() {
    return Engine::current().device;
}
inline App& app() {
    return Engine::current().app;
}
inline AudioListener& listener() {
    return Engine::current().listener;
}
inline RenderSettings& renderSettings() {
    return Engine::current().render;
}
inline MainThreadQueue& mainThread() {
    return Engine::current().mainThread;
}
inline AdDisplay& adDisplay() {
    return Engine::current().adDisplay;
}
PreferenceStore& prefs();
SceneManager& scenes();
// The solid scenery's answers; the null service when no physics runs.
const WorldQuery& worldQuery();
// The camera that renders the frame (the active one with the highest depth); null if none.
Camera* mainCamera();

}  // namespace engine
