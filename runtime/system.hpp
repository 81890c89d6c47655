#pragma once
// A back end that the frame loop drives: physics, movers, the renderer, audio, input, SDKs.
// Each hook belongs to one phase of the frame; the runtime calls them in the order the
// systems were added.

#include <memory>
#include <vector>

#include "engine/game_clock.hpp"

namespace engine {
class Object;
}

namespace runtime {

class Runtime;
class Scene;

class System {
  public:
    virtual ~System() = default;
    // A new scene has replaced the old one (survivors are kept by the runtime).
    virtual void sceneLoaded(Runtime& /*rt*/, Scene& /*scene*/) {}
    // Phase 1: input sources fill their controls.
    virtual void input(Runtime& /*rt*/) {}
    // Phase 3: fixed physics steps covering `delta` of scaled game time, with trigger contacts.
    virtual void physics(Runtime& /*rt*/, engine::Micros /*delta*/) {}
    // After update: movers, animation and cut-scene playback.
    virtual void lateUpdate(Runtime& /*rt*/, engine::Micros /*delta*/) {}
    // Phase 6: callbacks that other threads queued for the main thread.
    virtual void callbacks(Runtime& /*rt*/) {}
    // Phase 8: draw the frame and play sound.
    virtual void render(Runtime& /*rt*/) {}
    // An object is about to be destroyed (end of frame or scene change).
    virtual void objectDestroyed(engine::Object& /*obj*/) {}
};

}  // namespace runtime
