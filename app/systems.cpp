#include "app/systems.hpp"

#include "runtime/cutscene_player.hpp"

namespace app {

void installSystems(runtime::Runtime& rt) { rt.addSystem(std::make_unique<runtime::CutscenePlayer>()); }

}  // namespace app
