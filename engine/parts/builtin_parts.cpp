/*
 * Fills the given registry with the engine's part types, one add for each, in alphabetical order.
 */
#include "engine/parts/builtin_parts.hpp"

#include "engine/parts/hud_widget.hpp"

namespace engine {

// Nothing here discovers types by itself: a new part kind needs its own add line as well as its
// header.
void registerBuiltinParts(ClassRegistry& registry) {
    registry.add<Animator>();
    registry.add<AudioSource>();
    registry.add<BoxCollider>();
    registry.add<Button>();
    registry.add<Camera>();
    registry.add<Canvas>();
    registry.add<CanvasScaler>();
    // Its header is included directly by this source file, apart from the shared list of part
    // headers.
    registry.add<HudWidget>();
    registry.add<Image>();
    registry.add<InputField>();
    registry.add<Light>();
    registry.add<MeshRenderer>();
    registry.add<NavAgent>();
    registry.add<ParticleField>();
    registry.add<PlaneCollider>();
    registry.add<RigidBody>();
    registry.add<Route>();
    registry.add<TerrainCollider>();
    registry.add<TextLabel>();
    registry.add<Timeline>();
    registry.add<UiRect>();
    registry.add<VehicleController>();
    registry.add<WaypointFollower>();
}

}  // namespace engine
