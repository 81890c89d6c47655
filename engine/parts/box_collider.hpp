#pragma once
// A box-shaped collider; a trigger reports contact begin and end instead of colliding.

#include "engine/core/class_registry.hpp"

namespace engine {

class BoxCollider : public Part {
  public:
    WC_CLASS(BoxCollider);
    const char* traceName() const override { return "collider"; }

    WC_FIELD(Vec3, center);
    WC_FIELD(Vec3, size){1, 1, 1};
    WC_FIELD(bool, isTrigger) = false;

  protected:
    // Enabling and disabling is also a `body` trace line, as for the other physics settings.
    void onEnabledChanged() override;
};

}  // namespace engine
