/*
 * Draws the message as white text on a red rounded box, centred across the screen and sized by
 * measuring the text in ImGui's current font.
 */
#include "render/ui/save_notice.hpp"

#include <imgui.h>

namespace render {

void SaveNotice::paint(ImDrawList& list, float screenW) const {
    if (!m_visible) {
        return;
    }
    ImVec2 size = ImGui::CalcTextSize(m_text.c_str());
    float pad = 8;
    ImVec2 from((screenW - size.x) / 2 - pad, pad);
    ImVec2 to(from.x + size.x + 2 * pad, from.y + size.y + 2 * pad);
    list.AddRectFilled(from, to, IM_COL32(150, 20, 20, 230), 6);
    list.AddText(ImVec2(from.x + pad, from.y + pad), IM_COL32(255, 255, 255, 255), m_text.c_str());
}

}  // namespace render
