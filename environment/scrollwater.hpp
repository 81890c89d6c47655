#pragma once
// Scrolling water: the renderer's texture moves along its second coordinate by `scrollSpeed` per
// second of game time since the app started.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/parts/mesh_renderer.hpp"

class Scrollwater : public engine::Behaviour {
  public:
    WC_CLASS(Scrollwater);

    WC_FIELD(float, scrollSpeed) = 0.5f;
    // Replaced at start by the renderer on this behaviour's own object.
    WC_OPTIONAL_FIELD(engine::PartRef<engine::MeshRenderer>, rend);

    void start() override;
    void update() override;
};
