#pragma once
// A light that fades with distance: full `Intensity` at the target, 0 at `maxDistance` and beyond.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/light.hpp"

class LightLOD : public engine::Behaviour {
  public:
    WC_CLASS(LightLOD);

    WC_FIELD(engine::SceneRef, target);
    WC_FIELD(float, maxDistance) = 50;
    WC_FIELD(float, Intensity) = 10;
    // Replaced at start by the light on this behaviour's own object.
    WC_OPTIONAL_FIELD(engine::PartRef<engine::Light>, spotLight);

    void start() override;
    void update() override;
};
