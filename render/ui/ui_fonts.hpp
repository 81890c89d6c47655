#pragma once
// The UI's DejaVu fonts, baked into ImGui's atlas at a few sizes; text picks the nearest
// baked size so it stays sharp from phone to desktop.

#include <string>
#include <vector>

struct ImFont;

namespace render {

class UiFonts {
  public:
    // Adds the fonts to the current ImGui context's atlas. A missing font file is reported in
    // `problem` and ImGui's built-in font stands in.
    explicit UiFonts(std::string& problem);

    // The font to draw `pixels`-high text with.
    ImFont* pick(float pixels, bool bold = true) const;

    static constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";

  private:
    struct Baked {
        float size;
        ImFont* regular;
        ImFont* bold;
    };
    std::vector<Baked> m_baked;
};

}  // namespace render
