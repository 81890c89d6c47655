/*
 * Looks up one control's box of this frame by reference, so the result is good only while the
 * `DriveControlBoxes` it came from lives.
 */
#include "render/ui/drive_controls.hpp"

namespace render {

const std::optional<UiBox>& DriveControlBoxes::of(DriveControl c) const {
    // Static, because the empty result goes out by reference too and must outlive the call.
    static const std::optional<UiBox> none;
    switch (c) {
        case DriveControl::Accelerator:
            return accelerator;
        case DriveControl::Brake:
            return brake;
        case DriveControl::Left:
            return left;
        case DriveControl::Right:
            return right;
        case DriveControl::Wheel:
            return wheel;
        case DriveControl::Handbrake:
            return handbrake;
        case DriveControl::Calibrate:
            return calibrate;
        case DriveControl::None:
            break;
    }
    return none;
}

}  // namespace render
