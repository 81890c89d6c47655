#pragma once
// Starts the analytics service when its object starts and, once its dependencies are found,
// sends the game's one analytics event, "Game_Started".

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"

class FireBaseCustomScript : public engine::Behaviour {
  public:
    WC_CLASS(FireBaseCustomScript);

    static constexpr const char* kStartEvent = "Game_Started";

    void start() override;
};
