#pragma once
// A loading panel's percentage label: counts up at `speed` percent a second of game time while
// its object is active, then reads "Done".

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/text_label.hpp"

class countingprogress : public engine::Behaviour {
  public:
    WC_CLASS(countingprogress);

    WC_FIELD(engine::PartRef<engine::TextLabel>, ProgressIndicator);

  private:
    float currentValue = 0;

  public:
    WC_FIELD(float, speed) = 0;

    void update() override;
    // The count so far, in percent, for a bar that shows it.
    float progress() const { return currentValue; }
};
