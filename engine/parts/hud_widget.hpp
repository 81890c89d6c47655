#pragma once
// Marks a UI element as one the window's HUD draws or handles itself: the speedometer, the
// route arrow, the view and pause buttons and the on-screen driving controls. The role is
// checked when the scene loads; headless runs carry it but nothing reads it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"

namespace engine {

enum class HudRole {
    None,  // what an element without a HudWidget plays; not a value for scene files
    Speedometer,
    RouteArrow,
    ViewButton,
    Pause,
    Resume,
    Accelerator,
    Brake,
    Handbrake,
    Left,
    Right,
    SteeringWheel,
    TiltCalibrate
};

class HudWidget : public Part {
  public:
    static constexpr const char* kKind = "HudWidget";
    static void describe(ClassBuilder<HudWidget>& c);

    HudRole role = HudRole::None;

    // The scene-file names of the roles ("speedometer", "steeringWheel"), in declaration order.
    static const std::vector<std::string>& roleNames();
    static std::optional<HudRole> roleNamed(const std::string& name);

  private:
    void bindRole(FieldSource& src);
};

}  // namespace engine
