#pragma once
// The back ends that a run drives, added to the runtime in frame order. Headless and window
// runs share all of them except the renderer and the mixer.

#include "runtime/runtime.hpp"

namespace app {

void installSystems(runtime::Runtime& rt);

}  // namespace app
