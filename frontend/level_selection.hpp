#pragma once
// The level panel's behaviour: unlocks the level buttons whose completion flag is set when the
// panel starts, and on a level choice records the index in the static level index, shows the
// loading panel and loads the gameplay scene 5.5 s later. The level index lives in the run's
// session (it starts at 0, or at --level) and is never persisted.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/session.hpp"

class LevelSelection : public engine::Behaviour {
  public:
    WC_CLASS(LevelSelection);
    static void describe(engine::ClassBuilder<LevelSelection>& c);

    static constexpr int kLevelCount = 10;

    // The run's level index (engine::Session::levelIndex).
    static inline engine::SessionValue<&engine::Session::levelIndex> Level_No;
    // Entry p carries a button part and a lock overlay as its first child; the completion of
    // level p unlocks it.
    WC_FIELD(std::vector<engine::SceneRef>, LevelButton);
    WC_FIELD(engine::SceneRef, LoadingVN);

    void start() override;
    void SelectLevel(int VornStudio);

  private:
    void openCompletedLevels();
    engine::TimedSequence LoadingEP();
};
