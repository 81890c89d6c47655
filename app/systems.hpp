#pragma once
// The back ends that a run drives, added to the runtime in frame order. Headless and window
// runs share all of them except the renderer and the mixer.

#include "render/player_input.hpp"
#include "runtime/runtime.hpp"

namespace app {

// The player's input, window and headless alike, with its run-script commands. Added before
// every other input source, so that theirs (the autopilot's) win while they drive.
render::PlayerInput& installPlayerInput(runtime::Runtime& rt);
void installSystems(runtime::Runtime& rt);

}  // namespace app
