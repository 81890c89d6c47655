#pragma once
// An endless flat ground through its object's position, facing the object's up axis: the
// simplest floor for a level or a test.

#include "engine/core/class_registry.hpp"

namespace engine {

class PlaneCollider : public Part {
  public:
    WC_CLASS(PlaneCollider);
    const char* traceName() const override { return "collider"; }

  protected:
    void onEnabledChanged() override;  // also a `body` trace line
};

}  // namespace engine
