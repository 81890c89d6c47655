/*
 * Gives failed starts one message form, keeping the original error code, and lets tests force such
 * failures through a shared counter.
 */
#include "engine/thread_start.hpp"

#include <atomic>

namespace engine {

namespace {

// A count, not a flag: with two guards alive, starts stay refused until both are gone.
std::atomic<int> g_refusals = 0;

}  // namespace

void throwThreadStartFailed(const char* name, const std::system_error& cause) {
    throw std::system_error(cause.code(), std::string("cannot start the ") + name + " thread");
}

void checkThreadStart(const char* name) {
    if (g_refusals.load() > 0) {
        throwThreadStartFailed(
            name, std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "refused"));
    }
}

RefuseThreadStarts::RefuseThreadStarts() {
    ++g_refusals;
}

RefuseThreadStarts::~RefuseThreadStarts() {
    --g_refusals;
}

}  // namespace engine
