#pragma once
// The back ends that a run drives, handed to a SystemSet (app/system_table.hpp), which adds them
// in the table's order. Headless and window runs share all of them except the renderer and the
// mixer.

#include "app/system_table.hpp"
#include "engine/sdk/analytics_sdk.hpp"
#include "render/input/player_input.hpp"
#include "runtime/runtime.hpp"

namespace app {

struct SystemSettings {
    // What the analytics dependency check answers.
    engine::DependencyStatus analyticsStatus = engine::DependencyStatus::Available;
    // Whether fatal signals leave a crash report: the game's own runs, not test runtimes.
    bool crashHandlers = false;
};

// The player's input, window and headless alike, with its run-script commands.
render::PlayerInput& addPlayerInput(runtime::Runtime& rt, SystemSet& systems);
// Analytics and crash reports, cut-scenes, physics and its scenery answers, movers, autopilot.
void addGameSystems(runtime::Runtime& rt, SystemSet& systems, const SystemSettings& settings);

// The same, each committed at once with default settings (tests and benchmarks).
render::PlayerInput& installPlayerInput(runtime::Runtime& rt);
void installSystems(runtime::Runtime& rt);

}  // namespace app
