#pragma once
// The running engine's render settings (fog, ambient light, quality).

#include "engine/services/render_settings.hpp"

namespace engine {

RenderSettings& renderSettings();

}  // namespace engine
