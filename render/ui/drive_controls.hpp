#pragma once
// The on-screen driving controls as the UI sees them: which ones there are, where this frame
// puts them, and what the HUD draws of the player's driving input (a plain value the input
// layer fills, so the painters never see the input itself).

#include <array>
#include <cstddef>
#include <optional>

#include "render/ui/ui_layout.hpp"

namespace render {

enum class DriveControl { None, Accelerator, Brake, Left, Right, Wheel, Handbrake, Calibrate };

// Where the on-screen controls of this frame are; a control that is not shown has no box.
struct DriveControlBoxes {
    std::optional<UiBox> accelerator, brake, left, right, wheel, handbrake, calibrate;
    const std::optional<UiBox>& of(DriveControl c) const;
};

// What the HUD shows of the driving input this frame.
struct DriveState {
    static constexpr std::size_t kControls = static_cast<std::size_t>(DriveControl::Calibrate) + 1;

    std::array<bool, kControls> heldControls{};
    float wheelAngle = 0;    // the on-screen wheel's angle, radians, clockwise positive
    float tiltSteering = 0;  // -1 (left) … 1 (right)
    float tiltDeadZone = 0;  // the dead zone as a fraction of full lock

    bool held(DriveControl c) const { return heldControls[static_cast<std::size_t>(c)]; }
};

}  // namespace render
