#pragma once
// The device memory sizes, in MB, that the game's rules compare with: quality, weather
// lighting, view distance and traffic part at the large tier; the camera's far clip and the
// ads manager's low-end cut-off at the small one. Each rule keeps its own comparison (<, <=, >).

namespace engine {

constexpr int kLargeDeviceMemoryMB = 3072;
constexpr int kSmallDeviceMemoryMB = 2048;

}  // namespace engine
