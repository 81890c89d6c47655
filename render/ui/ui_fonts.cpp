/*
 * Loads a regular and a bold face at each baked size into the atlas of the current ImGui context,
 * which must exist by then. pick() later chooses among them by height. The atlas owns the fonts;
 * only pointers are kept here.
 */
#include "render/ui/ui_fonts.hpp"

#include <imgui.h>

#include <filesystem>

namespace render {

namespace {
// Latin with its supplement, and the arrows and symbols the HUD writes.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2022, 0x2022, 0x2190, 0x2193, 0x00D7, 0x00D7, 0};
// Must stay in ascending order, because pick() takes the first size that is large enough.
const float kSizes[] = {18, 28, 42, 64, 96};
}  // namespace

UiFonts::UiFonts(std::string& problem) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    std::string regular = std::string(kFontDir) + "/DejaVuSans.ttf";
    std::string bold = std::string(kFontDir) + "/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(regular) || !std::filesystem::exists(bold)) {
        problem = std::string(kFontDir) +
                  ": DejaVu Sans fonts not found (fonts-dejavu-core); "
                  "using the built-in font";
        ImFont* fallback = atlas->AddFontDefault();
        // One entry serves both weights, so pick() still has something to return.
        m_baked.push_back({13, fallback, fallback});
        return;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (float size : kSizes) {
        ImFont* r = atlas->AddFontFromFileTTF(regular.c_str(), size, &config, kRanges);
        ImFont* b = atlas->AddFontFromFileTTF(bold.c_str(), size, &config, kRanges);
        m_baked.push_back({size, r, b});
    }
}

// Accepts a size up to a tenth too small before going larger: 30 pixels need at least 27 and take
// 28, while 32 need 28.8 and take 42. Beyond the last size, the largest is used.
ImFont* UiFonts::pick(float pixels, bool bold) const {
    for (const Baked& baked : m_baked) {
        if (baked.size >= pixels * 0.9f) {
            return bold ? baked.bold : baked.regular;
        }
    }
    return bold ? m_baked.back().bold : m_baked.back().regular;
}

}  // namespace render
