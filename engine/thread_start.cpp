/*
 * Counts the live refusers in one atomic that a thread start checks first; refusers may overlap,
 * and starts work again once the last is gone.
 */
#include "engine/thread_start.hpp"

#include <atomic>
#include <system_error>

namespace engine {

namespace {

std::atomic<int> g_refusals = 0;

}  // namespace

void checkThreadStart() {
    if (g_refusals.load() > 0) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread start refused");
    }
}

RefuseThreadStarts::RefuseThreadStarts() {
    ++g_refusals;
}

RefuseThreadStarts::~RefuseThreadStarts() {
    --g_refusals;
}

}  // namespace engine
