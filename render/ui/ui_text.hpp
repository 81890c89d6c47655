#pragma once
// Game-style text in a box: aligned, wrapped at word breaks, shrunk to fit, with a soft drop
// shadow so it reads over any background.

#include <imgui.h>

#include <string>

#include "render/ui/ui_fonts.hpp"
#include "render/ui/ui_layout.hpp"

namespace render {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float pixels = 32;
    ImU32 color = IM_COL32_WHITE;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    bool shadow = true;
    bool wrap = true;
};

class UiText {
  public:
    static void draw(ImDrawList& dl, const UiFonts& fonts, const std::string& text,
                     const UiBox& box, const TextStyle& style);
    static TextAlign alignFrom(const std::string& name);
};

}  // namespace render
