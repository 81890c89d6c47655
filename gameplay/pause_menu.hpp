#pragma once
// The gameplay scene's menu buttons: pause and resume, and the three that leave the scene
// (restart, home, next level) after a loading panel and an interstitial. Their sequences belong
// to the controller that holds this helper, so the trace names it as their owner.

#include "engine/core/behaviour.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/sized_list.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/audio_source.hpp"
#include "gameplay/truck_contact_handler.hpp"

class PauseMenu {
  public:
    // The controller's fields this menu drives.
    struct Refs {
        const engine::PartRef<TruckContactHandler>& truck;
        const engine::SizedList<engine::SceneRef, 10>& levels;  // bounds the next-level step
        const engine::SceneRef& pausePanel;
        const engine::SceneRef& loadingPanel;
        const engine::PartRef<engine::AudioSource>& gameMusic;
    };

    PauseMenu(engine::Behaviour& owner, Refs refs) : m_owner(owner), m_refs(refs) {}

    void pause();
    void resume();
    void restart();
    void home();
    void next();

    // True once restart, home or next has begun the load that ends the scene.
    bool sceneLoadPending() const { return m_sceneLoadPending; }

  private:
    void setTruckDrag(float drag) const;
    // Shows the loading panel; `pauseMusic` for home and next.
    void beginLeaving(bool pauseMusic);

    engine::TimedSequence Restartwait();
    engine::TimedSequence homedelay();
    engine::TimedSequence nextdelay();

    engine::Behaviour& m_owner;
    Refs m_refs;
    bool m_sceneLoadPending = false;
};
