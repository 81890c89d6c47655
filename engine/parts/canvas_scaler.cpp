/*
 * Turns a screen size into one canvas scale, from the width and height ratios to the reference
 * size.
 */
#include "engine/parts/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"

namespace engine {

void CanvasScaler::setScreenMatchMode(const std::string& mode) {
    screenMatchMode = mode;
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["mode"] = mode;
        trace("canvas", std::move(fields));
    }
}

float CanvasScaler::scaleFor(float screenWidth, float screenHeight) const {
    float sx = screenWidth / referenceWidth;
    float sy = screenHeight / referenceHeight;
    if (screenMatchMode == "expand") {
        // The smaller ratio fits both ways: 960 by 1080 against 1920 by 1080 gives 0.5 and 1, so
        // 0.5.
        return std::min(sx, sy);
    }
    // Blend in log space so that 0.5 treats width and height alike.
    float blend = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at blend 0.5 give exp2(0), which is 1; a plain average would give 1.25.
    return std::exp2(std::log2(sx) * (1 - blend) + std::log2(sy) * blend);
}

}  // namespace engine
