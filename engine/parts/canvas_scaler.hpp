#pragma once
// Scales a canvas from its reference resolution to the screen: expand keeps everything in
// view, match width-or-height blends between fitting the width and the height.

#include "engine/core/class_registry.hpp"

namespace engine {

class CanvasScaler : public Part {
  public:
    WC_CLASS(CanvasScaler);

    WC_FIELD(float, referenceWidth) = 1920;
    WC_FIELD(float, referenceHeight) = 1080;
    WC_FIELD(std::string, screenMatchMode) = "expand";  // expand or match
    WC_FIELD(float, matchWidthOrHeight) = 0.5f;

    void setScreenMatchMode(const std::string& mode);  // one `canvas` trace line

    // Reference pixels to screen pixels for a screen of the given size.
    float scaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
