#pragma once
// The analytics service of the game's runs: answers each dependency check with a configured
// status on a worker thread of its own, and writes each event as one JSON line of
// analytics.jsonl in the data directory (traced as `analytics`). The file is appended to under
// the writing rule; while it cannot be written, events are dropped and the log says so once.
//
// The check's continuation runs on its worker thread, as the service promises; to keep runs
// reproducible the worker runs it only when the frame loop reaches the check's answer (the frame
// it was asked in), while the main thread waits for it there. A check whose worker cannot start
// answers Unknown at once, on the calling thread.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/analytics_sdk.hpp"
#include "engine/services/file_writing.hpp"
#include "engine/services/game_clock.hpp"
#include "engine/services/main_thread_queue.hpp"

namespace sdk {

class AnalyticsService : public engine::AnalyticsSdk {
  public:
    AnalyticsService(const std::filesystem::path& dataDir, engine::DependencyStatus status,
                     engine::MainThreadQueue& mainThread, const engine::GameClock& clock);
    ~AnalyticsService() override;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    void checkAndFixDependencies(Continuation then) override;
    engine::AnalyticsApp defaultApp() override;
    void logEvent(const std::string& name) override;

    const std::filesystem::path& eventsFile() const { return m_eventsPath; }
    // Main thread: the status that later checks answer.
    void setStatus(engine::DependencyStatus status) { m_status = status; }

  private:
    struct Check;
    static void answer(Check& check);

    engine::DependencyStatus m_status;
    engine::MainThreadQueue& m_mainThread;
    const engine::GameClock& m_clock;
    std::filesystem::path m_eventsPath;
    std::mutex m_fileMutex;
    engine::AppendFile m_events;
    bool m_eventsFailing = false;  // said once in the log until a write succeeds again
    std::vector<std::shared_ptr<Check>> m_checks;
};

}  // namespace sdk
