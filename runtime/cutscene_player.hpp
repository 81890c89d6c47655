#pragma once
// Plays the scene's cut-scene timelines and advances its active animators, each frame after
// update. Timelines are few and each notices when it is switched off, so all of them are told.

#include "engine/parts/animator.hpp"
#include "engine/parts/timeline.hpp"
#include "runtime/system.hpp"

namespace runtime {

class CutscenePlayer : public System {
  public:
    void lateUpdate(World& world, engine::Micros delta) override;
};

}  // namespace runtime
