#pragma once
// SIGTERM and SIGINT ask the game to quit: the handler only raises a flag, which the frame loop
// reads at the end of a frame, so the run ends as a quit does (a durable save, the trace
// closed). The handlers reset on their first signal: a second one ends a game that hangs.

#include <atomic>
#include <csignal>

namespace app {

class QuitSignals {
  public:
    // Installs the handlers; the ones before them come back when this goes.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Up once either signal has arrived.
    static const std::atomic<bool>& raised();

  private:
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
};

}  // namespace app
