#pragma once
// The bar under a loading panel's percentage: fills as its counting label counts, so the splash
// shows how far the loading has come at a glance, and never goes back. It writes no trace line.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/image.hpp"
#include "frontend/countingprogress.hpp"

class LoadingBar : public engine::Behaviour {
  public:
    WC_CLASS(LoadingBar);

    WC_FIELD(engine::PartRef<countingprogress>, counter);
    WC_FIELD(engine::PartRef<engine::Image>, fill);

    void update() override;
};
