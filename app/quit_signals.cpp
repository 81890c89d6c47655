#include "app/quit_signals.hpp"

namespace app {

namespace {

std::atomic<bool> g_raised = false;
static_assert(std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void onQuitSignal(int) {
    g_raised.store(true);
}

}  // namespace

QuitSignals::QuitSignals() {
    g_raised.store(false);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call blocked on another process (a write to a pipe nobody reads) fails
    // with EINTR instead of waiting on, so the run can end after the frame it is in.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGINT, &action, &m_previousInt);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGINT, &m_previousInt, nullptr);
}

const std::atomic<bool>& QuitSignals::raised() {
    return g_raised;
}

}  // namespace app
