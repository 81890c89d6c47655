/*
 * Keeps the running hosts as a stack linked through the host objects themselves: construction
 * pushes and destruction restores the predecessor, so hosts must end in reverse order.
 */
#include "engine/core/core_host.hpp"

#include <stdexcept>

namespace engine {

namespace {
CoreHost* g_host = nullptr;
}  // namespace

CoreHost::CoreHost() : m_previous(g_host) {
    g_host = this;
}

CoreHost::~CoreHost() {
    g_host = m_previous;
}

CoreHost& CoreHost::current() {
    if (g_host == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *g_host;
}

CoreHost* CoreHost::installed() {
    return g_host;
}

}  // namespace engine
