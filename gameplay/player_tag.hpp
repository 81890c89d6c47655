#pragma once
// The game's rule for which object the player drives: the first active object with this tag.
// The runtime's contacts, the autopilot, the engine sound and the chase camera all follow it.

namespace gameplay {

inline constexpr const char* kPlayerTag = "Player";

}  // namespace gameplay
