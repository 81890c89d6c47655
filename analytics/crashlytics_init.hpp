#pragma once
// Starts the crash reporter's side of the analytics service when its object starts and, once
// its dependencies are found, has uncaught exceptions reported as fatal.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"

class CrashlyticsInit : public engine::Behaviour {
  public:
    WC_CLASS(CrashlyticsInit);

    void start() override;
};
