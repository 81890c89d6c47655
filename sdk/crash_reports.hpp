#pragma once
// The crash reporter of the game's runs: one JSON file per report in crashes/ in the data
// directory ({"time", "kind", "message", "fatal", …}), each traced as an `analytics` crash line.
// "time" is game seconds in every report.
//
// Exception reports are bounded: the same place and message again only counts up ("count", the
// file rewritten as the count doubles and once more at the end), and at most kMaxReports files
// are written per launch, then one log line says that further reports are dropped. Every file is
// created under a name that holds a random tag, never through a link.
//
// Exceptions caught around behaviours are reported as they come. A real crash (a fatal signal,
// or an exception that nothing catches) is written from the signal or terminate handler with
// write(2) alone, into a directory opened and a file name built when the handlers were
// installed, so nothing there allocates or locks; then the process dies as it would have.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/sdk/crash_reporter.hpp"
#include "engine/services/game_clock.hpp"

namespace sdk {

class CrashReports : public engine::CrashReporter {
  public:
    static constexpr int kMaxReports = 20;

    CrashReports(const std::filesystem::path& dataDir, const engine::GameClock& clock);
    ~CrashReports() override;
    CrashReports(const CrashReports&) = delete;
    CrashReports& operator=(const CrashReports&) = delete;

    void setReportUncaughtExceptionsAsFatal(bool fatal) override;
    bool reportsUncaughtExceptionsAsFatal() const override;
    void reportException(const std::string& where, const std::string& message) override;

    // Installs the fatal-signal and terminate handlers for this process. Only one reporter's
    // handlers are live at a time; the last installed wins until it is destroyed.
    void installCrashHandlers();

    const std::filesystem::path& directory() const { return m_dir; }

    // The run's session record: `keep` puts it into the reports' folder under the name given
    // (async-signal-safe; true when kept) for a fatal report, and `current` names it for the
    // reports of exceptions the game survives. Set by the app; null members for none.
    struct SessionRecordHook {
        bool (*keep)(int dirFd, const char* name) = nullptr;
        const char* (*current)() = nullptr;
    };
    static void setSessionRecordHook(SessionRecordHook hook);

  private:
    struct Report {
        std::filesystem::path file;
        double time = 0;  // game seconds of the first one
        std::string message;
        bool fatal = false;
        std::uint64_t count = 0;
        std::uint64_t written = 0;  // the count the file holds
    };

    std::string nextReportName(const char* kind);
    void write(Report& report);

    std::filesystem::path m_dir;
    const engine::GameClock& m_clock;
    std::atomic<bool> m_fatal{false};
    std::string m_launchId;
    bool m_usable = true;
    int m_reports = 0;
    bool m_droppingLogged = false;
    std::unordered_map<std::string, Report> m_seen;
    bool m_handlersInstalled = false;
};

}  // namespace sdk
