#pragma once
// Runs the game from its command line: the window, or a headless run with its script and
// trace. Returns the process exit status (0 done, 2 bad arguments or script, 3 content error,
// and the rest below).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"

namespace app {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 3;
constexpr int kExitUnsaved = 4;      // the player's progress could not be written to disk
constexpr int kExitInUse = 5;        // another game holds the data directory
constexpr int kExitNoResources = 6;  // out of memory, or a thread the run needs would not start

// `registerExtra` adds classes beyond the game's own (test fixtures).
int runGame(const std::vector<std::string>& args,
            void (*registerExtra)(engine::ClassRegistry&) = nullptr);

// The executable's entry: runGame, except in a browser, where a window run returns at once and
// the page calls its frames (the status is then handed to the page when the run ends).
int startGame(const std::vector<std::string>& args);

}  // namespace app
