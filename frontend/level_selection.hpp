#pragma once
// The level panel's behaviour. Its static level index selects the level that the gameplay
// scene plays; it starts at 0 and is never persisted.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"

class LevelSelection : public engine::Behaviour {
  public:
    WC_CLASS(LevelSelection);

    static int Level_No;
};
