/*
 * Fits text into a box by trial and then draws it. Each attempt breaks the text into lines,
 * measures them at the current size and, if they do not fit, cuts the size by 15% and tries again.
 * The lines are pointer pairs into the caller's string, so nothing is copied.
 */
#include "render/ui/ui_text.hpp"

#include <algorithm>
#include <vector>

namespace render {

// The match is exact and in lower case; an empty or unknown name gives centred text.
TextAlign UiText::alignFrom(const std::string& name) {
    if (name == "left") {
        return TextAlign::Left;
    }
    if (name == "right") {
        return TextAlign::Right;
    }
    return TextAlign::Center;
}

void UiText::draw(ImDrawList& dl, const UiFonts& fonts, const std::string& text, const UiBox& box,
                  const TextStyle& style) {
    if (text.empty() || box.w <= 1 || box.h <= 1) {
        return;
    }
    float px = style.pixels;
    // The font depends on the pixel size, so it is picked again after each shrink.
    ImFont* font = fonts.pick(px, style.bold);
    // Break into lines that fit the width, shrinking the text when even that overflows. The
    // list keeps its storage from label to label.
    thread_local std::vector<std::pair<const char*, const char*>> lines;
    // If all six attempts fail, the text is drawn at about 38% of its first size (0.85 to the
    // sixth power) with the breaks of the last attempt.
    for (int attempt = 0; attempt < 6; ++attempt) {
        lines.clear();
        const char* start = text.c_str();
        const char* end = start + text.size();
        while (start < end) {
            const char* stop =
                style.wrap ? font->CalcWordWrapPositionA(px / font->FontSize, start, end, box.w)
                           : end;
            // Takes at least one byte when not even one character fits, since otherwise the loop
            // would not advance.
            if (stop == start) {
                stop = start + 1;
            }
            // A newline before the wrap point ends the line early, even with wrapping off.
            const char* nl = std::find(start, stop, '\n');
            if (nl != stop) {
                stop = nl;
            }
            lines.emplace_back(start, stop);
            start = stop;
            // Swallows the whole run of spaces and newlines at a break, so "a\n\nb" makes two
            // lines with no blank one between.
            while (start < end && (*start == ' ' || *start == '\n')) {
                ++start;
            }
        }
        float widest = 0;
        for (const auto& [a, b] : lines) {
            widest = std::max(widest, font->CalcTextSizeA(px, 1e9f, 0, a, b).x);
        }
        // A word that must be split to fit means the text is too large: shrink instead.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const char* cut = lines[i].second;
            if (cut > text.c_str() && cut[-1] != ' ' && *cut != ' ' && *cut != '\n') {
                widest = box.w * 2;
            }
        }
        float height = static_cast<float>(lines.size()) * px * 1.1f;
        // Small overshoots of 5% in height and 2% in width are accepted, and below 10 pixels
        // overflow is preferred to unreadable text.
        if ((height <= box.h * 1.05f && widest <= box.w * 1.02f) || px < 10) {
            break;
        }
        px *= 0.85f;
        font = fonts.pick(px, style.bold);
    }
    float lineHeight = px * 1.1f;
    float y = box.y + (box.h - lineHeight * static_cast<float>(lines.size())) / 2 + px * 0.05f;
    for (const auto& [a, b] : lines) {
        float w = font->CalcTextSizeA(px, 1e9f, 0, a, b).x;
        float x = style.align == TextAlign::Left    ? box.x
                  : style.align == TextAlign::Right ? box.x + box.w - w
                                                    : box.x + (box.w - w) / 2;
        if (style.shadow) {
            float d = std::max(1.0f, px * 0.06f);
            // The shadow takes 55% of the text's alpha, so faded captions have a fainter shadow
            // too: 170 gives 93.
            ImU32 shadow = IM_COL32(0, 0, 0, ((style.color >> IM_COL32_A_SHIFT) & 0xFF) * 0.55f);
            dl.AddText(font, px, ImVec2(x + d, y + d), shadow, a, b);
        }
        dl.AddText(font, px, ImVec2(x, y), style.color, a, b);
        y += lineHeight;
    }
}

}  // namespace render
