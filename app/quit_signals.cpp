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
    // SA_RESTART: a signal during a blocking read or write does not fail it.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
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
