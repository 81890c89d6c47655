#pragma once
// A laid-out box's corners as the draw list takes them.

#include <imgui.h>

#include "render/ui/ui_layout.hpp"

namespace render {

inline ImVec2 topLeft(const UiBox& b) {
    return {b.x, b.y};
}

inline ImVec2 bottomRight(const UiBox& b) {
    return {b.x + b.w, b.y + b.h};
}

}  // namespace render
