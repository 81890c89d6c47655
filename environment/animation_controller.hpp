#pragma once
// A gate that opens while the player's truck is inside its trigger volume and closes after.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"

class AnimationController : public engine::Behaviour {
  public:
    WC_CLASS(AnimationController);

    WC_FIELD(engine::SceneRef, Animatorcontrolr);

    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;

  private:
    void setGate(bool open);
};
