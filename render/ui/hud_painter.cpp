/*
 * Paints one HUD element per call into the given draw list, picking the widget by role and, for
 * the driving controls, by what the scheme makes of that role. Sizes, strokes and text heights are
 * fractions of the element's box, so a widget scales with the layout and keeps no pixel sizes
 * beyond a few minimum line widths. Nothing is remembered between frames: pressed looks, angles
 * and distances come in with the `HudState`. Within a widget the order of calls is the stacking
 * order, shadow and body first, marks and text last.
 */
#include "render/ui/hud_painter.hpp"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/core/math.hpp"
#include "render/ui/icon_painter.hpp"
#include "render/ui/ui_colors.hpp"
#include "render/ui/ui_painter.hpp"
#include "render/ui/ui_text.hpp"

namespace render {

using engine::Color;

namespace {
constexpr float kTopSpeed = 140;  // km/h at the end of the dial

// Screen y grows downwards, so angles run clockwise from the right: 0 is right, pi/2 is down and
// -pi/2 is straight up.
ImVec2 polar(ImVec2 c, float r, float a) {
    return {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
}
}  // namespace

void HudPainter::paint(ImDrawList& dl, HudRole role, const UiElement& e, const HudState& hud) {
    const std::optional<DriveState>& drive = hud.drive;
    // Without a driving input each control counts as released.
    auto held = [&](DriveControl c) { return drive && drive->held(c); };
    if (role == HudRole::Speedometer) {
        speedometer(dl, e.box, hud.speedKmh);
        return;
    }
    if (role == HudRole::RouteArrow) {
        routeArrow(dl, e.box, hud.route);
        return;
    }
    // The scheme decides here: a role it hides comes back as `None` and leaves its box unpainted.
    switch (HudWidgets::controlIn(role, hud.scheme)) {
        case DriveControl::Accelerator:
            pedal(dl, e.box, true, held(DriveControl::Accelerator));
            break;
        case DriveControl::Brake:
            pedal(dl, e.box, false, held(DriveControl::Brake));
            break;
        case DriveControl::Left:
            arrowButton(dl, e.box, false, held(DriveControl::Left));
            break;
        case DriveControl::Right:
            arrowButton(dl, e.box, true, held(DriveControl::Right));
            break;
        case DriveControl::Wheel:
            // Held, it follows the finger; else it shows the truck's own steering, from keys,
            // a gamepad or the wheel springing back.
            steeringWheel(dl, e.box,
                          !drive                      ? 0
                          : held(DriveControl::Wheel) ? drive->wheelAngle
                                                      : hud.steering * drive->wheelAtFullLock,
                          held(DriveControl::Wheel));
            break;
        case DriveControl::Handbrake:
            roundButton(dl, e.box, "P", held(DriveControl::Handbrake), UiColors::rgb(226, 78, 60));
            break;
        case DriveControl::Calibrate:
            // The level is drawn from the drive's tilt values, so without a drive there is nothing
            // to draw and its place stays empty.
            if (drive) {
                tiltLevel(dl, HudWidgets::tiltLevelBox(e.box), *drive,
                          held(DriveControl::Calibrate));
            }
            break;
        case DriveControl::None:
            break;
    }
}

void HudPainter::speedometer(ImDrawList& dl, const UiBox& box, float speedKmh) {
    // The sign is dropped, so reversing at -12.6 reads 13.
    int kmh = static_cast<int>(std::lround(std::fabs(speedKmh)));
    // A 200 by 100 box gets the readout; a 150 by 100 box stays below the ratio and gets a dial of
    // radius 50.
    if (box.w > box.h * 1.6f) {
        // A wide place gets a digital readout instead of the dial.
        UiPainter::panel(dl, "panel_dark", box, box.h * 0.3f, {1, 1, 1, 1});
        TextStyle style;
        style.pixels = box.h * 0.6f;
        UiText::draw(dl, m_fonts, std::to_string(kmh) + " km/h", box, style);
        return;
    }
    ImVec2 c(box.centreX(), box.centreY());
    float r = std::min(box.w, box.h) / 2;
    dl.AddCircleFilled(ImVec2(c.x, c.y + r * 0.05f), r, IM_COL32(0, 0, 0, 90), 48);
    dl.AddCircleFilled(c, r, IM_COL32(18, 24, 38, 215), 48);
    dl.AddCircle(c, r * 0.97f, IM_COL32(255, 255, 255, 70), 48, std::max(2.0f, r * 0.04f));
    // The dial opens at the bottom: it starts at the lower left (135 degrees) and runs 270 degrees
    // clockwise over the top to the lower right.
    const float a0 = engine::kPi * 0.75f, sweep = engine::kPi * 1.5f;
    // Clamped so the needle stops at the end of the dial. At 210 km/h it rests on the last tick
    // while the digits still read 210.
    float k = std::clamp(std::fabs(speedKmh) / kTopSpeed, 0.0f, 1.0f);
    // The lit arc, green into red as the needle climbs.
    int steps = 36;
    for (int i = 0; i < steps; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(steps);
        float t1 = static_cast<float>(i + 1) / static_cast<float>(steps);
        // A step lights as soon as the needle passes its start. At 70 km/h k is 0.5, which lights
        // steps 0 to 17 of the 36; at standstill none is lit.
        bool lit = t0 < k;
        // Two blends meeting at yellow, at 0.6 of the sweep or 84 km/h. A step at 0.8 gets (0.8 -
        // 0.6) / 0.4 = 0.5, halfway from yellow to red.
        Color col = t0 < 0.6f ? UiColors::toward(UiColors::rgb(90, 220, 90),
                                                 UiColors::rgb(255, 210, 40), t0 / 0.6f)
                              : UiColors::toward(UiColors::rgb(255, 210, 40),
                                                 UiColors::rgb(240, 60, 40), (t0 - 0.6f) / 0.4f);
        // The extra 0.01 radian overlaps the next step, or thin gaps would show between the
        // separately stroked pieces.
        dl.PathArcTo(c, r * 0.8f, a0 + sweep * t0, a0 + sweep * t1 + 0.01f, 3);
        dl.PathStroke(lit ? UiColors::pack(col) : IM_COL32(255, 255, 255, 40), 0, r * 0.12f);
    }
    // Eight ticks make seven gaps, one for each 20 km/h of the 140. A new top speed changes what a
    // tick stands for.
    for (int tick = 0; tick <= 7; ++tick) {
        float a = a0 + sweep * static_cast<float>(tick) / 7;
        dl.AddLine(polar(c, r * 0.6f, a), polar(c, r * 0.68f, a), IM_COL32(255, 255, 255, 170),
                   std::max(1.5f, r * 0.03f));
    }
    // At 70 km/h this is 1.5 pi, straight up. The tip at 0.74 r just meets the inner edge of the
    // arc, which is 0.12 r wide around 0.8 r.
    float needle = a0 + sweep * k;
    dl.AddLine(c, polar(c, r * 0.74f, needle), IM_COL32(255, 80, 50, 255),
               std::max(2.0f, r * 0.05f));
    dl.AddCircleFilled(c, r * 0.1f, IM_COL32(230, 230, 235, 255), 20);
    TextStyle big;
    big.pixels = r * 0.42f;
    UiText::draw(dl, m_fonts, std::to_string(kmh), {box.x, c.y + r * 0.2f, box.w, r * 0.45f}, big);
    TextStyle unit;
    unit.pixels = r * 0.17f;
    unit.bold = false;
    unit.color = IM_COL32(200, 210, 230, 255);
    UiText::draw(dl, m_fonts, "km/h", {box.x, c.y + r * 0.62f, box.w, r * 0.22f}, unit);
}

void HudPainter::routeArrow(ImDrawList& dl, const UiBox& box, const RouteGuidance& route) {
    float rounding = std::min(box.w, box.h) * 0.25f;
    UiPainter::panel(dl, "panel_dark", box, rounding, {1, 1, 1, 1});
    // The arrow's farthest point, its tip, lies exactly `size` from the centre, so it fits at any
    // bearing. In a 100 by 100 box `size` is 29.4 and the centre is at y 38, so it ends by 67.4,
    // above the text that starts at 72.
    float size = std::min(box.w, box.h * 0.7f) * 0.42f;
    ImVec2 c(box.centreX(), box.y + box.h * 0.38f);
    if (route.valid) {
        // Up on the screen is straight ahead; the arrow turns with the road.
        float a = route.bearing;
        // Turns a point about the arrow's centre, then scales it. A bearing of pi/2 takes the tip
        // (0, -1) to (1, 0), so positive bearings point right.
        auto rot = [&](float x, float y) {
            return ImVec2(c.x + (x * std::cos(a) - y * std::sin(a)) * size,
                          c.y + (x * std::sin(a) + y * std::cos(a)) * size);
        };
        ImVec2 pts[7] = {rot(0, -1),         rot(0.75f, -0.05f), rot(0.3f, -0.05f),
                         rot(0.3f, 0.85f),   rot(-0.3f, 0.85f),  rot(-0.3f, -0.05f),
                         rot(-0.75f, -0.05f)};
        ImU32 green = IM_COL32(110, 235, 90, 255);
        // The seven-point outline is concave, so head and shaft are filled as two convex pieces
        // and the outline is drawn round both afterwards.
        dl.AddTriangleFilled(pts[0], pts[1], pts[6], green);
        dl.AddQuadFilled(pts[2], pts[3], pts[4], pts[5], green);
        dl.AddPolyline(pts, 7, IM_COL32(20, 60, 20, 255), ImDrawFlags_Closed,
                       std::max(1.5f, size * 0.08f));
    }
    TextStyle style;
    style.pixels = box.h * 0.2f;
    std::string text = "--";
    if (route.valid) {
        // Digits are cut off, not rounded: 1250 m gives 12 hundreds, then 12 / 10 and 12 % 10, so
        // "1.2 km"; 999.9 m reads "999 m".
        text = route.metresLeft >= 1000
                   ? std::to_string(static_cast<int>(route.metresLeft / 100) / 10) + "." +
                         std::to_string(static_cast<int>(route.metresLeft / 100) % 10) + " km"
                   : std::to_string(static_cast<int>(route.metresLeft)) + " m";
    }
    UiText::draw(dl, m_fonts, text, {box.x, box.y + box.h * 0.72f, box.w, box.h * 0.24f}, style);
}

void HudPainter::pedal(ImDrawList& dl, const UiBox& box, bool accelerator, bool held) {
    Color color =
        accelerator ? UiColors::rgb(76, 190, 70, 0.92f) : UiColors::rgb(226, 78, 60, 0.92f);
    float rounding = std::min(box.w, box.h) * 0.22f;
    UiBox body = box;
    // Equal margins of 4% keep the centre in place. The bars and the label are placed from `body`,
    // not `box`, so they sink along with it.
    if (held) {
        // A held pedal sinks a little, like a foot on it.
        body = {box.x + box.w * 0.04f, box.y + box.h * 0.04f, box.w * 0.92f, box.h * 0.92f};
    }
    UiPainter::buttonBody(dl, body, rounding, held ? UiColors::scaled(color, 1.15f) : color, held);
    // The last bar starts at 0.59 of the height and ends at 0.645, clear of the label at 0.74.
    for (int i = 0; i < 4; ++i) {
        float y = body.y + body.h * (0.2f + 0.13f * static_cast<float>(i));
        dl.AddRectFilled(ImVec2(body.x + body.w * 0.22f, y),
                         ImVec2(body.x + body.w * 0.78f, y + body.h * 0.055f),
                         IM_COL32(0, 0, 0, 70), body.h * 0.02f);
    }
    TextStyle style;
    style.pixels = std::min(body.w * 0.26f, body.h * 0.13f);
    UiText::draw(dl, m_fonts, accelerator ? "GAS" : "BRAKE",
                 {body.x, body.y + body.h * 0.74f, body.w, body.h * 0.18f}, style);
}

void HudPainter::arrowButton(ImDrawList& dl, const UiBox& box, bool right, bool held) {
    float rounding = std::min(box.w, box.h) * 0.3f;
    Color color = UiColors::rgb(52, 140, 226, 0.9f);
    UiPainter::buttonBody(dl, box, rounding, held ? UiColors::scaled(color, 1.2f) : color, held);
    // Both names must stay in the icon table: an unknown name draws nothing, and the returned
    // false is not looked at here.
    IconPainter::draw(dl, right ? "icon_right" : "icon_left", ImVec2(box.centreX(), box.centreY()),
                      std::min(box.w, box.h) * 0.5f, IM_COL32_WHITE);
}

void HudPainter::steeringWheel(ImDrawList& dl, const UiBox& box, float angle, bool held) {
    ImVec2 c(box.centreX(), box.centreY());
    // The rim is 0.2 r wide around 0.86 r and so reaches 0.96 r; with the 0.95 here it stays
    // inside the box.
    float r = std::min(box.w, box.h) / 2 * 0.95f;
    ImU32 rim = held ? IM_COL32(70, 74, 86, 250) : IM_COL32(46, 50, 60, 235);
    dl.AddCircle(ImVec2(c.x, c.y + r * 0.05f), r * 0.86f, IM_COL32(0, 0, 0, 90), 48, r * 0.2f);
    dl.AddCircle(c, r * 0.86f, rim, 48, r * 0.2f);
    dl.AddCircle(c, r * 0.93f, IM_COL32(255, 255, 255, 50), 48, r * 0.03f);
    // Three spokes and the hub, turned with the wheel; the marker shows the top.
    for (float spoke : {engine::kPi, 0.0f, engine::kPi / 2}) {
        float a = spoke + angle;
        dl.AddLine(c, polar(c, r * 0.8f, a), rim, r * 0.16f);
    }
    dl.AddCircleFilled(c, r * 0.26f, IM_COL32(70, 76, 92, 255), 32);
    dl.AddCircleFilled(c, r * 0.16f, IM_COL32(255, 168, 32, 255), 32);
    float top = -engine::kPi / 2 + angle;
    // Spans 0.76 r to 0.96 r, exactly the width of the rim.
    dl.AddLine(polar(c, r * 0.76f, top), polar(c, r * 0.96f, top), IM_COL32(255, 168, 32, 255),
               r * 0.1f);
}

void HudPainter::roundButton(ImDrawList& dl, const UiBox& box, const char* text, bool held,
                             const Color& color) {
    // Half the shorter side rounds a square box into a circle and a longer one into a pill.
    float rounding = std::min(box.w, box.h) / 2;
    UiPainter::buttonBody(dl, box, rounding, held ? UiColors::scaled(color, 1.2f) : color, held);
    TextStyle style;
    style.pixels = std::min(box.w, box.h) * 0.45f;
    UiText::draw(dl, m_fonts, text, box, style);
}

void HudPainter::tiltLevel(ImDrawList& dl, const UiBox& box, const DriveState& drive, bool held) {
    float rounding = box.h * 0.3f;
    UiPainter::panel(dl, "panel_dark", box, rounding, {1, 1, 1, 1});
    // A level: the bubble sits in the middle band (the dead zone) when the device is level.
    UiBox bar{box.x + box.w * 0.08f, box.y + box.h * 0.14f, box.w * 0.84f, box.h * 0.34f};
    dl.AddRectFilled(ImVec2(bar.x, bar.y), ImVec2(bar.x + bar.w, bar.y + bar.h),
                     IM_COL32(255, 255, 255, 40), bar.h / 2);
    // Half the band's width: with a bar 200 wide and a dead zone of 0.1 the band reaches 10 to
    // each side of the middle.
    float deadZone = bar.w / 2 * drive.tiltDeadZone;
    dl.AddRectFilled(ImVec2(bar.centreX() - deadZone, bar.y),
                     ImVec2(bar.centreX() + deadZone, bar.y + bar.h), IM_COL32(110, 235, 90, 90),
                     bar.h / 4);
    // Travel stops half a bar height short of each end, so at full tilt the bubble, 0.42 of the
    // height in radius, still lies inside the bar. This relies on `tiltSteering` staying within -1
    // to 1, as nothing clamps it here.
    float x = bar.centreX() + drive.tiltSteering * (bar.w / 2 - bar.h / 2);
    dl.AddCircleFilled(ImVec2(x, bar.centreY()), bar.h * 0.42f, IM_COL32(255, 168, 32, 255), 24);
    TextStyle style;
    style.pixels = box.h * 0.24f;
    style.color = held ? IM_COL32(255, 220, 120, 255) : IM_COL32_WHITE;
    UiText::draw(dl, m_fonts, "SET LEVEL", {box.x, box.y + box.h * 0.55f, box.w, box.h * 0.38f},
                 style);
}

}  // namespace render
