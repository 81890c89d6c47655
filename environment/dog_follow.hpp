#pragma once
// An animal that follows an object one unit to its left; it slows from a run to a walk only
// within the stopping distance.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/nav_agent.hpp"

class DogFollow : public engine::Behaviour {
  public:
    WC_CLASS(DogFollow);

    WC_FIELD(engine::PartRef<engine::NavAgent>, ai);
    WC_FIELD(engine::SceneRef, player);
    WC_FIELD(engine::PartRef<engine::Animator>, aianimation);

    void update() override;
};
