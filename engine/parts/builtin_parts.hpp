/*
 * Gathers the part headers, so that one include gives access to the types they declare, and
 * declares the function that adds the built-in kinds to a registry. HudWidget's header is not in
 * the list, so code that names that type should include it directly.
 */
#pragma once
// Every part kind of the engine, and their registration.

#include "engine/parts/animator.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/button.hpp"
#include "engine/parts/camera.hpp"
#include "engine/parts/canvas_scaler.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/input_field.hpp"
#include "engine/parts/light.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "engine/parts/nav_agent.hpp"
#include "engine/parts/particle_field.hpp"
#include "engine/parts/plane_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/route.hpp"
#include "engine/parts/terrain_collider.hpp"
#include "engine/parts/text_label.hpp"
#include "engine/parts/timeline.hpp"
#include "engine/parts/ui_rect.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/parts/waypoint_follower.hpp"

namespace engine {

// Works only on the registry passed in, which stays the caller's.
void registerBuiltinParts(ClassRegistry& registry);

}  // namespace engine
