#pragma once
// The mobile control scheme of the truck's vehicle controller: one choice for the whole run.

namespace engine {

enum class ControlScheme { TouchButtons, Tilt, SteeringWheel };
const char* toString(ControlScheme scheme);

}  // namespace engine
