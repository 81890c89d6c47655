#pragma once
// A box-shaped collider; a trigger reports contact begin and end instead of colliding.

#include "engine/class_registry.hpp"

namespace engine {

class BoxCollider : public Part {
  public:
    static constexpr const char* kKind = "BoxCollider";
    static void describe(ClassBuilder<BoxCollider>& c);
    const char* traceName() const override { return "collider"; }

    Vec3 center;
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

  protected:
    // Enabling and disabling is also a `body` trace line, as for the other physics settings.
    void onEnabledChanged() override;
};

}  // namespace engine
