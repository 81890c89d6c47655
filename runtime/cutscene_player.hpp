#pragma once
// Plays the scene's cut-scene timelines and advances its animators, each frame after update.

#include <memory>
#include <vector>

#include "engine/parts/animator.hpp"
#include "engine/parts/timeline.hpp"
#include "runtime/system.hpp"

namespace runtime {

class CutscenePlayer : public System {
  public:
    void sceneLoaded(Runtime& rt, Scene& scene) override;
    void lateUpdate(Runtime& rt, engine::Micros delta) override;
    void objectDestroyed(engine::Object& obj) override;

  private:
    struct Entry {
        std::weak_ptr<engine::Object> owner;
        engine::Timeline* timeline = nullptr;
        engine::Animator* animator = nullptr;
    };
    std::vector<Entry> m_entries;
};

}  // namespace runtime
