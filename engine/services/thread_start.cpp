/*
 * Starts detached threads and keeps the process-wide counts that decide whether a start may go
 * ahead. A start takes its slot first, and the slot's destructor gives the place back. The two
 * test guards change only these atomics, which take() reads on every call.
 */
#include "engine/services/thread_start.hpp"

#include <pthread.h>

#include <atomic>
#include <climits>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::atomic<int> g_refusals = 0;
std::atomic<int> g_limit = INT_MAX;
std::atomic<int> g_live = 0;
std::atomic<int> g_mostAtOnce = 0;

[[noreturn]] void refuse(const char* name) {
    throwThreadStartFailed(
        name, std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "refused"));
}

}  // namespace

void throwThreadStartFailed(const char* name, const std::system_error& cause) {
    throw std::system_error(cause.code(), std::string("cannot start the ") + name + " thread");
}

void detail::startDetached(const char* name, void* (*run)(void*), void* job) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // Returns the error number itself, so the exception is built from it and not from errno.
    int failed = pthread_create(&thread, &attributes, run, job);
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        throwThreadStartFailed(name, std::system_error(failed, std::generic_category()));
    }
}

ThreadSlot ThreadSlot::take(const char* name) {
    if (g_refusals.load() > 0) {
        refuse(name);
    }
    // Counting before checking keeps two simultaneous starts from both getting the last place.
    // With a limit of 2, a third start sees 3, gives its place back and is refused.
    int live = g_live.fetch_add(1) + 1;
    if (live > g_limit.load()) {
        g_live.fetch_sub(1);
        refuse(name);
    }
    int most = g_mostAtOnce.load();
    // A failed exchange reloads `most`, so the loop ends once this count or a higher one is
    // recorded.
    while (live > most && !g_mostAtOnce.compare_exchange_weak(most, live)) {
    }
    return ThreadSlot();
}

ThreadSlot::~ThreadSlot() {
    // A moved-from slot no longer holds the place, so each place is released once.
    if (m_held) {
        g_live.fetch_sub(1);
    }
}

RefuseThreadStarts::RefuseThreadStarts() {
    ++g_refusals;
}

RefuseThreadStarts::~RefuseThreadStarts() {
    --g_refusals;
}

LimitThreadStarts::LimitThreadStarts(int live) {
    g_limit = live;
    g_mostAtOnce = g_live.load();
}

LimitThreadStarts::~LimitThreadStarts() {
    g_limit = INT_MAX;
}

int LimitThreadStarts::mostAtOnce() {
    return g_mostAtOnce.load();
}

}  // namespace engine
