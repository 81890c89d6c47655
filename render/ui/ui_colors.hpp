#pragma once
// Colour arithmetic for the game UI's look: packing, lightening, greying out.

#include <imgui.h>

#include <algorithm>

#include "engine/core/math.hpp"

namespace render {

struct UiColors {
    static ImU32 pack(const engine::Color& c, float alpha = 1) {
        auto byte = [](float f) {
            return static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
        };
        return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
    }
    static engine::Color scaled(const engine::Color& c, float k) {
        return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
    }
    static engine::Color toward(const engine::Color& c, const engine::Color& o, float t) {
        return {c.r + (o.r - c.r) * t, c.g + (o.g - c.g) * t, c.b + (o.b - c.b) * t, c.a};
    }
    // The colour as a disabled control shows it: mostly grey and dimmer.
    static engine::Color disabled(const engine::Color& c) {
        float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        return {grey * 0.75f + c.r * 0.1f, grey * 0.75f + c.g * 0.1f, grey * 0.75f + c.b * 0.1f,
                c.a * 0.6f};
    }
    static engine::Color rgb(int r, int g, int b, float a = 1) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, a};
    }
};

}  // namespace render
