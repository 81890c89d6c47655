/*
 * Paints the consent form from boxes the caller has laid out, back to front: a dimming sheet, the
 * card on its shadow, the two texts, then the buttons. Text sizes follow the box heights, so they
 * scale with the card. The held kind only changes a button's look; presses are not handled here.
 */
#include "render/ui/consent_dialog.hpp"

#include "render/ui/ui_box_corners.hpp"
#include "render/ui/ui_colors.hpp"
#include "render/ui/ui_painter.hpp"
#include "render/ui/ui_text.hpp"

namespace render {

void ConsentDialog::paint(ImDrawList& dl, const ConsentDialogBoxes& b,
                          const std::optional<AdButtonKind>& held) const {
    dl.AddRectFilled(topLeft(b.screen), bottomRight(b.screen), IM_COL32(0, 0, 0, 170));
    float rounding = b.card.h * 0.06f;
    // The shadow is the card's shape moved 4 pixels down. It must come before the card, which then
    // covers all but its lower edge.
    dl.AddRectFilled(ImVec2(b.card.x, b.card.y + 4),
                     ImVec2(b.card.x + b.card.w, b.card.y + b.card.h + 4), IM_COL32(0, 0, 0, 120),
                     rounding);
    dl.AddRectFilled(topLeft(b.card), bottomRight(b.card), IM_COL32(250, 250, 252, 255), rounding);

    TextStyle title;
    title.pixels = b.title.h * 0.7f;
    title.color = IM_COL32(30, 34, 44, 255);
    title.shadow = false;
    UiText::draw(dl, m_fonts, kTitle, b.title, title);
    // Copied from the title so that the shadow stays off.
    TextStyle text = title;
    text.pixels = b.text.h * 0.2f;
    text.bold = false;
    text.color = IM_COL32(70, 76, 90, 255);
    UiText::draw(dl, m_fonts, kText, b.text, text);

    auto button = [&](const UiBox& box, const char* caption, const engine::Color& color,
                      AdButtonKind kind) {
        // An empty `held` equals no kind, so neither button looks pressed.
        UiPainter::buttonBody(dl, box, box.h * 0.3f, color, held == kind);
        TextStyle style;
        style.pixels = box.h * 0.45f;
        UiText::draw(dl, m_fonts, caption, box, style);
    };
    button(b.decline, "Decline", UiColors::rgb(120, 126, 140), AdButtonKind::DeclineConsent);
    button(b.accept, "Accept", UiColors::rgb(76, 190, 70), AdButtonKind::AcceptConsent);
}

}  // namespace render
