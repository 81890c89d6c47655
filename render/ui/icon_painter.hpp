#pragma once
// Vector icons for buttons and images, drawn with ImGui shapes so they stay sharp at any size:
// a picture named "icon_…" (icon_pause, icon_home, icon_music_off, …) is drawn here.

#include <imgui.h>

#include <string>
#include <vector>

namespace render {

class IconPainter {
  public:
    // Draws the icon centred on `centre`, `size` pixels across; false for an unknown name.
    static bool draw(ImDrawList& dl, const std::string& name, ImVec2 centre, float size,
                     ImU32 color);
    static bool knows(const std::string& name);
    static const char* knownNames();
    // Every name it draws, aliases included, in name order.
    static std::vector<std::string> names();
};

}  // namespace render
