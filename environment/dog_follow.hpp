#pragma once
// An animal that follows an object one unit to its left; it slows from a run to a walk only
// within the stopping distance.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/nav_agent.hpp"
#include "engine/scene_ref.hpp"

class DogFollow : public engine::Behaviour {
  public:
    WC_CLASS(DogFollow);

    WC_FIELD(engine::PartRef<engine::NavAgent>, ai);
    WC_FIELD(engine::SceneRef, player);
    WC_FIELD(engine::PartRef<engine::Animator>, aianimation);

    void update() override;
};
