#pragma once
// A back end that the frame loop drives: physics, movers, the renderer, audio, input, SDKs.
// Each hook belongs to one phase of the frame; the frame loop calls them in the order the
// systems were added (the game's system table, app/system_table.hpp), input hooks by priority.

#include "engine/services/game_clock.hpp"

namespace engine {
class Object;
}

namespace runtime {

class Scene;
class World;

class System {
  public:
    virtual ~System() = default;
    // The scene is about to be replaced, or the run to end: drop everything kept about objects,
    // the survivors' included (sceneLoaded rebuilds from all roots). The scene's objects go next,
    // all at once, with no objectDestroyed for each.
    virtual void sceneUnloading(World& /*world*/) {}
    // A new scene has replaced the old one (survivors are kept by the runtime).
    virtual void sceneLoaded(World& /*world*/, Scene& /*scene*/) {}
    // Phase 1: input sources fill their controls.
    virtual void input(World& /*world*/) {}
    // Phase 3: fixed physics steps covering `delta` of scaled game time, with trigger contacts.
    virtual void physics(World& /*world*/, engine::Micros /*delta*/) {}
    // After update: movers, animation and cut-scene playback.
    virtual void lateUpdate(World& /*world*/, engine::Micros /*delta*/) {}
    // Phase 6: callbacks that other threads queued for the main thread.
    virtual void callbacks(World& /*world*/) {}
    // Phase 8: draw the frame and play sound.
    virtual void render(World& /*world*/) {}
    // An object is about to be destroyed in the middle of a scene (end of frame).
    virtual void objectDestroyed(engine::Object& /*obj*/) {}
};

}  // namespace runtime
