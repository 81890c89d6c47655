#pragma once
// The queue through which worker threads hand work to the main thread.

#include "engine/services/main_thread_queue.hpp"

namespace engine {

MainThreadQueue& mainThread();

}  // namespace engine
