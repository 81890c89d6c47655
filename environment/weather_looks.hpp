#pragma once
// The weather looks as data: one row per effect, one cell per look, applied top to bottom by
// WeatherSelection. An empty cell leaves the effect as the previous look left it. Night switches
// the wind before the snow, so the wind has a row of its own above the snow row for Night alone.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/mesh_renderer.hpp"

class WeatherSelection;

namespace weather {

enum class Look { Default, Day, Night, Thunder, Snow };
inline constexpr size_t kLookCount = 5;

enum class Effect {
    Object,        // activate or deactivate `object`
    Streetlight,   // streetlights[Level_No]
    Sky,           // skyboxes[index]
    LightColor,    // the colour of Directionallight's light
    LightShadows,  // its shadow mode
    AmbientEquator,
    AmbientSky,
    AmbientGround,
    FogColor,
    FogDensity,
    Materials,  // each of `renderers` gets the material list
};

using MaterialList = std::vector<engine::Material> WeatherSelection::*;
using ObjectField = engine::SceneRef WeatherSelection::*;
using RendererField = engine::PartRef<engine::MeshRenderer> WeatherSelection::*;

struct SkyIndex {
    size_t index;
};
struct Shadows {
    const char* mode;
};
struct NoChange {};

using Cell = std::variant<NoChange, bool, SkyIndex, engine::Color, float, Shadows, MaterialList>;

struct LookRow {
    Effect effect;
    ObjectField object = nullptr;
    std::vector<RendererField> renderers;
    std::array<Cell, kLookCount> cells;
};

// An 8-bit colour as scene authors write them.
constexpr engine::Color rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

const std::vector<LookRow>& lookRows();
// "Default", "Day"...: for log lines.
const char* lookName(Look look);

}  // namespace weather
