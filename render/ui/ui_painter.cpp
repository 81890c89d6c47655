/*
 * Draws a laid-out screen into an ImGui draw list, walking the elements in layout order so that
 * children cover their parents. Elements with a HUD role go to the HUD widgets; the rest are drawn
 * by the parts their object carries. A picture name is tried as a painted panel, then as a vector
 * icon, then as a texture, and the same path serves images, button faces and button icons. Sizes
 * derive from the element's box or from its scale, so the look holds at different resolutions. The
 * draw list paints in call order, so shadows come first and highlights last.
 */
#include "render/ui/ui_painter.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/access/prefs.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/text_label.hpp"
#include "engine/services/preference_store.hpp"
#include "render/ui/hud_widgets.hpp"
#include "render/ui/icon_painter.hpp"
#include "render/ui/ui_box_corners.hpp"
#include "render/ui/ui_colors.hpp"
#include "render/ui/ui_text.hpp"

namespace render {

using engine::Color;

namespace {

// Only the object's name is lower-cased, so `words` must be given in lower case. A word matches
// anywhere in the name.
bool nameHas(const engine::Object& obj, std::initializer_list<const char*> words) {
    std::string name = obj.name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return name.find(w) != std::string::npos; });
}

// A button without a colour of its own takes one from what it does.
Color defaultButtonColor(const engine::Object& obj) {
    // The groups are tried in order and the first match wins: "BackHome" comes out red, because
    // "home" is tested before "back".
    if (nameHas(obj, {"start", "play", "next", "ok", "yes", "resume", "save", "continue"})) {
        return UiColors::rgb(76, 190, 70);
    }
    if (nameHas(obj, {"exit", "quit", "no", "close", "home", "restart"})) {
        return UiColors::rgb(226, 78, 60);
    }
    if (nameHas(obj, {"skip", "back", "setting", "music", "radio", "view"})) {
        return UiColors::rgb(52, 140, 226);
    }
    return UiColors::rgb(255, 168, 32);
}

// rfind with position 0 is a prefix test. Panels and icons are drawn from shapes, so they do not
// count as bitmaps here.
bool isBitmapPicture(const std::string& name) {
    return !name.empty() && name.rfind("panel", 0) != 0 && name.rfind("icon_", 0) != 0;
}

}  // namespace

void UiPainter::buttonBody(ImDrawList& dl, const UiBox& box, float rounding, const Color& color,
                           bool pressed) {
    // A pressed face sinks by 3% of the height and the shadow's drop shrinks by the same amount,
    // so the shadow stays still. At height 100 the face moves 3 down and the drop goes from 7 to
    // 4, leaving the shadow 7 below the box either way.
    float lift = pressed ? box.h * 0.03f : 0;
    UiBox b{box.x, box.y + lift, box.w, box.h};
    float drop = std::max(2.0f, box.h * 0.07f) - lift;
    dl.AddRectFilled(ImVec2(b.x, b.y + drop), ImVec2(b.x + b.w, b.y + b.h + drop),
                     IM_COL32(0, 0, 0, static_cast<int>(110 * color.a)), rounding);
    Color rim = UiColors::scaled(color, 0.62f);
    // The rim is a full rectangle; the inset face drawn over it leaves just its border showing.
    dl.AddRectFilled(topLeft(b), bottomRight(b), UiColors::pack(rim), rounding);
    float inset = std::max(2.0f, box.h * 0.045f);
    UiBox inner{b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset};
    float innerRound = std::max(0.0f, rounding - inset);
    Color top = UiColors::toward(color, {1, 1, 1, color.a}, pressed ? 0.05f : 0.22f);
    Color bottom = UiColors::scaled(color, pressed ? 0.78f : 0.9f);
    // The darker colour fills the whole face first, then the lighter one covers the top 55%. That
    // one rounds its top corners only, so the seam between them is a straight line.
    dl.AddRectFilled(topLeft(inner), bottomRight(inner), UiColors::pack(bottom), innerRound);
    dl.AddRectFilled(topLeft(inner), ImVec2(inner.x + inner.w, inner.y + inner.h * 0.55f),
                     UiColors::pack(top), innerRound, ImDrawFlags_RoundCornersTop);
    // The gloss across the upper half.
    dl.AddRectFilled(ImVec2(inner.x + inner.w * 0.04f, inner.y + inner.h * 0.06f),
                     ImVec2(inner.x + inner.w * 0.96f, inner.y + inner.h * 0.4f),
                     IM_COL32(255, 255, 255, static_cast<int>(55 * color.a)), innerRound * 0.8f);
}

// Keep this list in step with the branches in panel(). Plain "panel" has no branch there because
// it uses the starting colours.
std::vector<std::string> UiPainter::panelNames() {
    return {"panel",      "panel_wood",   "panel_green", "panel_red",
            "panel_dark", "panel_dialog", "panel_light"};
}

bool UiPainter::panel(ImDrawList& dl, const std::string& picture, const UiBox& box, float rounding,
                      const Color& tint) {
    // False means the name is not a panel's and nothing was drawn, so the caller can try another
    // source.
    if (picture.rfind("panel", 0) != 0) {
        return false;
    }
    // These colours also serve a name that starts with "panel" but matches no branch below, so
    // such a name still draws.
    Color top = UiColors::rgb(34, 58, 96, 0.92f), bottom = UiColors::rgb(16, 28, 52, 0.94f);
    Color rim = UiColors::rgb(120, 180, 255, 0.9f);
    if (picture == "panel_wood") {
        top = UiColors::rgb(170, 112, 60);
        bottom = UiColors::rgb(120, 74, 36);
        rim = UiColors::rgb(250, 200, 120);
    } else if (picture == "panel_green") {
        top = UiColors::rgb(90, 180, 80, 0.95f);
        bottom = UiColors::rgb(40, 110, 40, 0.95f);
        rim = UiColors::rgb(200, 255, 170);
    } else if (picture == "panel_red") {
        top = UiColors::rgb(200, 70, 60, 0.95f);
        bottom = UiColors::rgb(120, 30, 30, 0.95f);
        rim = UiColors::rgb(255, 190, 170);
    } else if (picture == "panel_dark") {
        top = UiColors::rgb(20, 22, 30, 0.8f);
        bottom = UiColors::rgb(8, 10, 16, 0.85f);
        rim = UiColors::rgb(90, 100, 120, 0.8f);
    } else if (picture == "panel_dialog") {
        // Opaque: a dialog hides what lies under it.
        top = UiColors::rgb(32, 56, 40);
        bottom = UiColors::rgb(26, 46, 33);
        rim = UiColors::rgb(236, 188, 84);
    } else if (picture == "panel_light") {
        top = UiColors::rgb(255, 250, 236);
        bottom = UiColors::rgb(232, 222, 200);
        rim = UiColors::rgb(255, 180, 60);
    }
    // The tint multiplies each channel, alpha included, so opaque white leaves the palette as it
    // is.
    auto tinted = [&](Color c) {
        return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    };
    // The shadow, the wood lines and the rim all scale from this. A 400 by 200 box gives 2.4: a
    // shadow 4.8 lower and a rim 3.6 thick.
    float edge = std::max(2.0f, std::min(box.w, box.h) * 0.012f);
    dl.AddRectFilled(ImVec2(box.x, box.y + edge * 2),
                     ImVec2(box.x + box.w, box.y + box.h + edge * 2),
                     IM_COL32(0, 0, 0, static_cast<int>(90 * tint.a)), rounding);
    ImU32 t = UiColors::pack(tinted(top)), b = UiColors::pack(tinted(bottom));
    dl.AddRectFilled(topLeft(box), bottomRight(box), b, rounding);
    dl.AddRectFilled(topLeft(box), ImVec2(box.x + box.w, box.y + box.h * 0.5f), t, rounding,
                     ImDrawFlags_RoundCornersTop);
    if (picture == "panel_wood") {
        // Five lines at sixths of the height make six planks; they stop short of the sides to stay
        // off the rim.
        for (int i = 1; i < 6; ++i) {
            float y = box.y + box.h * static_cast<float>(i) / 6;
            dl.AddLine(ImVec2(box.x + edge * 3, y), ImVec2(box.x + box.w - edge * 3, y),
                       UiColors::pack(tinted(UiColors::rgb(90, 52, 24, 0.6f))), edge);
        }
    }
    // Drawn last so that it covers the edges of both fills and the seam's ends.
    dl.AddRect(topLeft(box), bottomRight(box), UiColors::pack(tinted(rim)), rounding, 0,
               edge * 1.5f);
    return true;
}

bool UiPainter::picture(ImDrawList& dl, const std::string& name, const UiBox& box, float rounding,
                        const Color& tint, const engine::Object& where) {
    if (panel(dl, name, box, rounding, tint)) {
        return true;
    }
    if (name.rfind("icon_", 0) == 0) {
        float size = std::min(box.w, box.h);
        // A name the icon painter does not know falls through to the texture lookup, so a PNG can
        // still supply it.
        if (IconPainter::draw(dl, name, ImVec2(box.centreX(), box.centreY()), size,
                              UiColors::pack(tint))) {
            return true;
        }
    }
    // The object's path is passed along so that the log can say who asked for a missing picture.
    GLuint tex = m_pictures.texture(name, where.path());
    if (tex == 0) {
        return false;
    }
    // ImGui's GL backend takes the texture's GL name as its ImTextureID; the number is widened to
    // pointer size before the cast.
    dl.AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), topLeft(box),
                       bottomRight(box), ImVec2(0, 0), ImVec2(1, 1), UiColors::pack(tint),
                       rounding);
    return true;
}

void UiPainter::image(ImDrawList& dl, const UiElement& e) {
    const auto* img = e.object->get<engine::Image>();
    float rounding = img->cornerRadius * e.scale;
    Color color = img->color;
    color.a = img->shownAlpha();
    // Without a picture the image is a plain coloured box, and only this form honours fillAmount,
    // which makes it usable as a progress bar.
    if (img->picture.name.empty()) {
        UiBox shown = e.box;
        // std::clamp would hand a NaN straight back, so a fill that is not finite counts as full.
        // The left edge stays put: 0.25 of a 200-wide box shows its first 50 pixels.
        shown.w *= std::clamp(std::isfinite(img->fillAmount) ? img->fillAmount : 1.0f, 0.0f, 1.0f);
        if (shown.w > 0) {
            // A nearly empty bar is narrower than its corners, so the radius is held to half the
            // visible width.
            dl.AddRectFilled(topLeft(shown), bottomRight(shown), UiColors::pack(color),
                             std::min(rounding, shown.w / 2));
        }
        return;
    }
    if (!picture(dl, img->picture.name, e.box, rounding, color, *e.object)) {
        // A picture nothing provides still shows where it belongs.
        dl.AddRectFilled(topLeft(e.box), bottomRight(e.box), IM_COL32(120, 120, 130, 160),
                         rounding);
        dl.AddRect(topLeft(e.box), bottomRight(e.box), IM_COL32(255, 255, 255, 120), rounding, 0,
                   2);
    }
}

void UiPainter::button(ImDrawList& dl, const UiElement& e, const UiPointerState& pointer) {
    const auto* btn = e.object->get<engine::Button>();
    bool enabled = btn->interactable();
    // A button that is not interactable shows neither press nor hover, even while the pointer
    // still refers to it.
    bool pressed = enabled && pointer.held == btn;
    bool hovered = enabled && pointer.hovered == btn;
    // The ring goes down before the face, which then covers whatever part of the ring reaches
    // inside the box.
    if (btn->selected) {
        selectedRing(dl, e);
    }
    buttonFace(dl, e, enabled, pressed, hovered);
    UiBox body = e.box;
    if (pressed) {
        // The same 3% by which buttonBody sinks the face, so the icon and text move with it;
        // change the two together.
        body.y += e.box.h * 0.03f;
    }
    buttonContent(dl, e, body, enabled);
}

void UiPainter::buttonFace(ImDrawList& dl, const UiElement& e, bool enabled, bool pressed,
                           bool hovered) {
    const auto* img = e.object->get<engine::Image>();
    // At scale 1 an 80-high button gets a radius of 25.6, while a 200-high one stops at 34 instead
    // of 64. A corner radius set on the image replaces this.
    float rounding = std::min(e.box.h * 0.32f, 34 * e.scale);
    if (img != nullptr && img->cornerRadius > 0) {
        rounding = img->cornerRadius * e.scale;
    }
    bool bitmap = img != nullptr && isBitmapPicture(img->picture.name);
    // Opaque white counts as no colour chosen. A bitmap's colour is a tint for the picture, so it
    // does not colour the body either.
    Color base = img != nullptr && !bitmap && img->color != Color{1, 1, 1, 1}
                     ? img->color
                     : defaultButtonColor(*e.object);
    if (hovered && !pressed) {
        base = UiColors::toward(base, {1, 1, 1, base.a}, 0.12f);
    }
    if (!enabled) {
        base = UiColors::disabled(base);
    }
    // A panel picture replaces the whole body, so `base` and its hover lightening have no effect
    // here; the tint alone shows the disabled state.
    if (img != nullptr && !bitmap && img->picture.name.rfind("panel", 0) == 0) {
        panel(dl, img->picture.name, e.box, rounding,
              enabled ? img->color : UiColors::disabled(img->color));
        return;
    }
    buttonBody(dl, e.box, rounding, base, pressed);
    if (bitmap) {
        // A picture button (an avatar, a level): the picture is the face, framed by the rim.
        float inset = std::max(3.0f, e.box.h * 0.06f);
        // The face follows the body's 3% sink, otherwise a pressed button would slide out from
        // under its picture.
        UiBox face{e.box.x + inset, e.box.y + inset + (pressed ? e.box.h * 0.03f : 0),
                   e.box.w - 2 * inset, e.box.h - 2 * inset};
        Color tint = enabled ? img->color : UiColors::disabled(img->color);
        picture(dl, img->picture.name, face, std::max(0.0f, rounding - inset), tint, *e.object);
        // The badge goes on after the picture so that it is not covered. The Button is there
        // because paint() comes this way only for objects that have one.
        completedMark(dl, e.box, *e.object->get<engine::Button>());
    }
}

// The choice in force wears a bright ring just outside its face, with a soft glow round it.
void UiPainter::selectedRing(ImDrawList& dl, const UiElement& e) {
    const auto* img = e.object->get<engine::Image>();
    // The same radius rule as in buttonFace; if the two differ, the ring no longer follows the
    // button's corners.
    float rounding = std::min(e.box.h * 0.32f, 34 * e.scale);
    if (img != nullptr && img->cornerRadius > 0) {
        rounding = img->cornerRadius * e.scale;
    }
    float gap = std::max(3.0f, e.box.h * 0.06f);
    float ring = std::max(4.0f, e.box.h * 0.06f);
    ImVec2 a(e.box.x - gap, e.box.y - gap), b(e.box.x + e.box.w + gap, e.box.y + e.box.h + gap);
    // AddRect centres its stroke on the path. At height 100, gap and ring are both 6: the glow
    // covers 6 to 18 pixels outside the box and the ring, drawn over it, 3 to 9.
    dl.AddRect(ImVec2(a.x - ring, a.y - ring), ImVec2(b.x + ring, b.y + ring),
               IM_COL32(255, 236, 150, 90), rounding + gap + ring, 0, ring * 2);
    dl.AddRect(a, b, IM_COL32(255, 255, 255, 255), rounding + gap, 0, ring);
}

// The scene has no object for a completed level, so its mark comes from the stored flag that
// the button names.
void UiPainter::completedMark(ImDrawList& dl, const UiBox& box, const engine::Button& button) {
    // Only a stored value of exactly 1 earns the mark, and an empty flag name means the button has
    // none. The flag is read on each paint, so a change shows without rebuilding anything.
    if (button.doneFlag.empty() || engine::prefs().getInt(button.doneFlag) != 1) {
        return;
    }
    float r = box.w * 0.2f;
    // The badge hangs over the top right corner by 0.45 of its radius. On a 100-wide box the
    // radius is 20 and the centre lies 11 in from both edges, so it sticks out by 9.
    ImVec2 centre(box.x + box.w - r * 0.55f, box.y + r * 0.55f);
    dl.AddCircleFilled(ImVec2(centre.x, centre.y + r * 0.12f), r, IM_COL32(0, 0, 0, 110));
    dl.AddCircleFilled(centre, r, IM_COL32(255, 255, 255, 255));
    dl.AddCircleFilled(centre, r * 0.84f, UiColors::pack(UiColors::rgb(60, 180, 60)));
    IconPainter::draw(dl, "icon_check", centre, r * 1.3f, IM_COL32_WHITE);
}

void UiPainter::buttonContent(ImDrawList& dl, const UiElement& e, const UiBox& body, bool enabled) {
    const auto* btn = e.object->get<engine::Button>();
    bool hasIcon = !btn->icon.name.empty();
    // A caption label on the button itself replaces the button's own text.
    bool hasText = !btn->text.empty() && e.object->get<engine::TextLabel>() == nullptr;
    float pad = std::min(body.h * 0.18f, body.w * 0.12f);
    UiBox content{body.x + pad, body.y + pad, body.w - 2 * pad, body.h - 2 * pad};
    if (hasIcon) {
        // Beside text the icon may take at most 30% of the width; alone it may fill the content
        // box and is centred.
        float size = std::min(content.h, hasText ? content.w * 0.3f : content.w);
        UiBox iconBox =
            hasText ? UiBox{content.x, content.centreY() - size / 2, size, size}
                    : UiBox{content.centreX() - size / 2, content.centreY() - size / 2, size, size};
        Color tint = enabled ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 0.7f};
        picture(dl, btn->icon.name, iconBox, size * 0.2f, tint, *e.object);
        // The text gets what the icon leaves. A 200 by 60 body has a pad of 10.8 and a 38.4 icon,
        // so the text starts 54.6 from the left and is 134.6 wide.
        content.x += hasText ? size + pad * 0.5f : 0;
        content.w -= hasText ? size + pad * 0.5f : 0;
    }
    if (hasText) {
        TextStyle style;
        // Follows the button's height up to 64 reference pixels, so a tall button does not get
        // huge letters.
        style.pixels = std::min(content.h * 0.95f, 64 * e.scale);
        style.color = enabled ? IM_COL32_WHITE : IM_COL32(225, 225, 225, 170);
        UiText::draw(dl, m_fonts, btn->text, content, style);
    }
}

void UiPainter::label(ImDrawList& dl, const UiElement& e) {
    const auto* text = e.object->get<engine::TextLabel>();
    const auto* own = e.object->get<engine::Button>();
    TextStyle style;
    // fontSize is in reference pixels; the element's scale turns it into screen pixels.
    style.pixels = text->fontSize * e.scale;
    // A disabled button's caption fades with it.
    style.color = UiColors::pack(text->color, own != nullptr && !own->interactable() ? 0.55f : 1);
    style.align = UiText::alignFrom(text->align);
    UiText::draw(dl, m_fonts, text->text, e.box, style);
}

void UiPainter::field(ImDrawList& dl, const UiElement& e, const UiPointerState& pointer,
                      double time) {
    const auto* f = e.object->get<engine::InputField>();
    bool focused = pointer.focused == f;
    float rounding = std::min(e.box.h * 0.3f, 24 * e.scale);
    dl.AddRectFilled(ImVec2(e.box.x, e.box.y + 3),
                     bottomRight({e.box.x, e.box.y + 3, e.box.w, e.box.h}), IM_COL32(0, 0, 0, 80),
                     rounding);
    dl.AddRectFilled(topLeft(e.box), bottomRight(e.box), IM_COL32(255, 255, 255, 245), rounding);
    dl.AddRect(topLeft(e.box), bottomRight(e.box),
               focused ? IM_COL32(255, 168, 32, 255) : IM_COL32(140, 150, 170, 255), rounding, 0,
               std::max(2.0f, e.box.h * 0.05f));
    float pad = e.box.h * 0.3f;
    UiBox inner{e.box.x + pad, e.box.y, e.box.w - 2 * pad, e.box.h};
    TextStyle style;
    style.pixels = e.box.h * 0.5f;
    style.align = TextAlign::Left;
    style.shadow = false;
    style.wrap = false;
    bool empty = f->text.empty();
    style.color = empty ? IM_COL32(140, 140, 150, 255) : IM_COL32(30, 34, 44, 255);
    style.bold = !empty;
    // A copy, so the caret added below does not end up in the field's own text.
    std::string shown = empty ? f->placeholder : f->text;
    // The caret shows for the first 0.55 of each whole unit of `time` and is hidden for the rest,
    // which makes it blink.
    bool caret = focused && std::fmod(time, 1.0) < 0.55;
    if (caret && !empty) {
        // The caret is part of the drawn string, so it sits right after the last letter without
        // measuring the text.
        shown += "|";
    }
    UiText::draw(dl, m_fonts, shown, inner, style);
    if (caret && empty) {
        // Over the placeholder the caret stands at the start, where typing begins.
        float half = style.pixels * 0.5f;
        dl.AddLine(ImVec2(inner.x, inner.centreY() - half), ImVec2(inner.x, inner.centreY() + half),
                   IM_COL32(30, 34, 44, 255), std::max(2.0f, e.box.h * 0.03f));
    }
}

void UiPainter::paint(ImDrawList& dl, const std::vector<UiElement>& layout,
                      const UiPointerState& pointer, const HudState& hud) {
    for (const UiElement& e : layout) {
        HudRole role = HudWidgets::roleOf(*e.object);
        // A HUD element is drawn entirely by the widgets, so its own button, image, field and
        // label are skipped.
        if (HudWidgets::paintedByHud(role)) {
            m_hud.paint(dl, role, e, hud);
            continue;
        }
        // Button is tested first because an Image on the same object is the button's face, which
        // buttonFace has already drawn.
        if (e.object->get<engine::Button>() != nullptr) {
            button(dl, e, pointer);
        } else if (e.object->get<engine::Image>() != nullptr) {
            image(dl, e);
        }
        if (e.object->get<engine::InputField>() != nullptr) {
            field(dl, e, pointer, hud.time);
        }
        // The label comes last so that it lies over the face. When it shares an object with a
        // button, buttonContent leaves out the button's own text, so the two do not overprint.
        if (e.object->get<engine::TextLabel>() != nullptr) {
            label(dl, e);
        }
    }
}

}  // namespace render
