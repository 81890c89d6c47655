/*
 * Draws small icons from code instead of image files: a name is looked up in a table of plain
 * functions, and the one found paints with circles, boxes, triangles and strokes. The functions
 * work in a unit space from -1 to 1 around the icon's centre, and a `Pen` made afresh for each
 * call turns that into pixels and carries the tint. The table is the only shared state and is not
 * changed once built. Within an icon later shapes cover earlier ones, so holes and details come
 * last.
 */
#include "render/ui/icon_painter.hpp"

#include <cmath>

#include <map>

#include "engine/core/math.hpp"

namespace render {

namespace {

// Holds a reference to the draw list, so it must not outlive the call it is made for. With centre
// (100, 100) and size 32, `s` is 16 and `at(0.5, -0.5)` is (108, 92): y grows downwards. Nothing
// clips, so an icon stays in its place only through its own coordinates.
struct Pen {
    ImDrawList& dl;
    ImVec2 c;
    float s;  // half the icon's size
    ImU32 col;

    ImVec2 at(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
    // Strokes never get thinner than 1.5 pixels, so they stay visible in tiny icons: 0.1 at `s` =
    // 10 would be 1 pixel and becomes 1.5.
    float w(float k) const { return std::max(1.5f, k * s); }
    void tri(ImVec2 a, ImVec2 b, ImVec2 d) const { dl.AddTriangleFilled(a, b, d, col); }
    void box(float x0, float y0, float x1, float y1, float round = 0) const {
        dl.AddRectFilled(at(x0, y0), at(x1, y1), col, round * s);
    }
    void line(float x0, float y0, float x1, float y1, float k = 0.16f) const {
        dl.AddLine(at(x0, y0), at(x1, y1), col, w(k));
    }
    void circle(float x, float y, float r) const { dl.AddCircleFilled(at(x, y), r * s, col, 32); }
    void ring(float x, float y, float r, float k = 0.14f) const {
        dl.AddCircle(at(x, y), r * s, col, 32, w(k));
    }
    void arc(float x, float y, float r, float a0, float a1, float k = 0.16f) const {
        // The arc only gathers points in the draw list's current path; the stroke draws and clears
        // them. Without it they would run into the next path.
        dl.PathArcTo(at(x, y), r * s, a0, a1, 24);
        dl.PathStroke(col, 0, w(k));
    }
};

void pause(const Pen& p) {
    p.box(-0.5f, -0.6f, -0.15f, 0.6f, 0.08f);
    p.box(0.15f, -0.6f, 0.5f, 0.6f, 0.08f);
}
void play(const Pen& p) {
    p.tri(p.at(-0.4f, -0.6f), p.at(0.6f, 0), p.at(-0.4f, 0.6f));
}
void next(const Pen& p) {
    p.tri(p.at(-0.6f, -0.55f), p.at(0.2f, 0), p.at(-0.6f, 0.55f));
    p.box(0.3f, -0.55f, 0.55f, 0.55f, 0.05f);
}
void back(const Pen& p) {
    p.tri(p.at(-0.65f, 0), p.at(0.05f, -0.6f), p.at(0.05f, 0.6f));
    p.box(0, -0.2f, 0.65f, 0.2f, 0.05f);
}
void home(const Pen& p) {
    p.tri(p.at(-0.75f, -0.05f), p.at(0, -0.7f), p.at(0.75f, -0.05f));
    p.box(-0.5f, -0.1f, 0.5f, 0.65f, 0.05f);
    // Translucent black instead of a colour of its own darkens whatever tint the house has. It has
    // to follow the body it lies on.
    p.dl.AddRectFilled(p.at(-0.15f, 0.2f), p.at(0.15f, 0.65f), IM_COL32(0, 0, 0, 90));
}
void restart(const Pen& p) {
    // The arc covers 1.7 pi and leaves a gap of 54 degrees centred on the top; the triangle sits
    // at its right-hand end as the arrowhead.
    p.arc(0, 0, 0.5f, -0.35f * engine::kPi, 1.35f * engine::kPi, 0.2f);
    p.tri(p.at(0.2f, -0.85f), p.at(0.62f, -0.45f), p.at(0.12f, -0.3f));
}
void music(const Pen& p) {
    p.circle(-0.3f, 0.45f, 0.22f);
    p.circle(0.4f, 0.3f, 0.22f);
    p.box(-0.12f, -0.6f, -0.02f, 0.45f);
    p.box(0.58f, -0.75f, 0.68f, 0.3f);
    // The beam's upper corners sit on the tops of the two stems, at -0.6 and -0.75, so it slopes
    // with them. Moving a stem means moving the beam.
    p.dl.AddQuadFilled(p.at(-0.12f, -0.6f), p.at(0.68f, -0.75f), p.at(0.68f, -0.5f),
                       p.at(-0.12f, -0.35f), p.col);
}
void musicOff(const Pen& p) {
    // Reuses the plain note, so changes to it show here too; the stroke goes on top.
    music(p);
    p.line(-0.75f, -0.75f, 0.75f, 0.75f, 0.18f);
}
void settings(const Pen& p) {
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * engine::kPi / 4;
        // The teeth start at 0.35, well inside the disc of radius 0.5 drawn next, so they join it
        // without a gap.
        p.line(std::cos(a) * 0.35f, std::sin(a) * 0.35f, std::cos(a) * 0.75f, std::sin(a) * 0.75f,
               0.26f);
    }
    p.circle(0, 0, 0.5f);
    p.dl.AddCircleFilled(p.c, 0.2f * p.s, IM_COL32(0, 0, 0, 110), 24);
}
void check(const Pen& p) {
    p.line(-0.55f, 0.05f, -0.15f, 0.45f, 0.24f);
    p.line(-0.15f, 0.45f, 0.6f, -0.4f, 0.24f);
}
void cross(const Pen& p) {
    p.line(-0.5f, -0.5f, 0.5f, 0.5f, 0.24f);
    p.line(-0.5f, 0.5f, 0.5f, -0.5f, 0.24f);
}
void left(const Pen& p) {
    // The corners of the four arrow triangles run clockwise on the screen, the order Dear ImGui
    // expects for the soft edges of filled shapes. Keep it when changing them.
    p.tri(p.at(-0.65f, 0), p.at(0.45f, -0.65f), p.at(0.45f, 0.65f));
}
void right(const Pen& p) {
    p.tri(p.at(0.65f, 0), p.at(-0.45f, 0.65f), p.at(-0.45f, -0.65f));
}
void up(const Pen& p) {
    p.tri(p.at(0, -0.65f), p.at(0.65f, 0.45f), p.at(-0.65f, 0.45f));
}
void down(const Pen& p) {
    p.tri(p.at(0, 0.65f), p.at(-0.65f, -0.45f), p.at(0.65f, -0.45f));
}
void star(const Pen& p) {
    ImVec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = -engine::kPi / 2 + static_cast<float>(i) * engine::kPi / 5;
        // Even points are the tips and odd ones the notches between them, starting with a tip at
        // the top.
        float r = i % 2 == 0 ? 0.75f : 0.32f;
        pts[i] = p.at(std::cos(a) * r, std::sin(a) * r);
    }
    // A star is concave, so it is filled as ten triangles from the centre, two for each tip. `(i +
    // 9) % 10` is the point before `i` without going negative: for the tip 0 it is 9.
    for (int i = 0; i < 10; i += 2) {
        p.tri(p.c, pts[i], pts[(i + 1) % 10]);
        p.tri(p.c, pts[(i + 9) % 10], pts[i]);
    }
}
void camera(const Pen& p) {
    p.box(-0.7f, -0.35f, 0.7f, 0.5f, 0.12f);
    p.box(-0.25f, -0.55f, 0.25f, -0.3f, 0.05f);
    p.dl.AddCircleFilled(p.at(0, 0.07f), 0.3f * p.s, IM_COL32(0, 0, 0, 120), 24);
}
void sun(const Pen& p) {
    p.circle(0, 0, 0.35f);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * engine::kPi / 4;
        // The rays start at 0.5, clear of the disc's 0.35; that gap sets the picture apart from
        // the cogwheel, whose teeth touch.
        p.line(std::cos(a) * 0.5f, std::sin(a) * 0.5f, std::cos(a) * 0.78f, std::sin(a) * 0.78f,
               0.14f);
    }
}
void moon(const Pen& p) {
    p.dl.PathArcTo(p.c, 0.65f * p.s, 0.35f * engine::kPi, 1.65f * engine::kPi, 32);
    p.dl.PathArcTo(p.at(0.3f, -0.05f), 0.45f * p.s, 1.45f * engine::kPi, 0.55f * engine::kPi, 32);
    p.dl.PathFillConvex(p.col);
}
void cloud(const Pen& p) {
    p.circle(-0.3f, 0.05f, 0.3f);
    p.circle(0.1f, -0.15f, 0.38f);
    p.circle(0.45f, 0.1f, 0.26f);
    // Fills the space under the puffs and gives the cloud its flat base at 0.35, where the left
    // circle ends too.
    p.box(-0.3f, 0.05f, 0.45f, 0.35f);
}
void thunder(const Pen& p) {
    // A second pen redraws a whole icon moved and shrunk. The cloud's base at 0.35 lands at 0.35 *
    // 0.9 - 0.2 = 0.115, just over the bolt's top at 0.1, so the two touch.
    Pen upper{p.dl, p.at(0, -0.2f), p.s * 0.9f, p.col};
    cloud(upper);
    p.dl.AddQuadFilled(p.at(0.05f, 0.1f), p.at(-0.25f, 0.5f), p.at(0.0f, 0.5f), p.at(-0.1f, 0.85f),
                       IM_COL32(255, 220, 60, 255));
    p.tri(p.at(-0.1f, 0.85f), p.at(0.3f, 0.35f), p.at(0.0f, 0.4f));
}
void snow(const Pen& p) {
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * engine::kPi / 3;
        // Each line runs through the centre to the opposite side, so three of them, 60 degrees
        // apart, make six arms.
        p.line(std::cos(a) * 0.7f, std::sin(a) * 0.7f, -std::cos(a) * 0.7f, -std::sin(a) * 0.7f,
               0.12f);
    }
    p.circle(0, 0, 0.15f);
}
void paint(const Pen& p) {
    p.box(-0.6f, -0.7f, 0.5f, -0.25f, 0.1f);
    // The three strokes share their end points and trace one bent arm from the roller's side to
    // the grip; move a joint in both lines.
    p.line(0.5f, -0.47f, 0.7f, -0.47f, 0.1f);
    p.line(0.7f, -0.47f, 0.7f, 0.0f, 0.1f);
    p.line(0.7f, 0.0f, 0.0f, 0.05f, 0.1f);
    p.box(-0.1f, 0.05f, 0.1f, 0.75f, 0.06f);
}
void wheel(const Pen& p) {
    p.ring(0, 0, 0.62f, 0.2f);
    p.circle(0, 0, 0.16f);
    // The bar ends at 0.6, within the ring's band of 0.52 to 0.72, so it joins the rim without
    // sticking out.
    p.line(-0.6f, 0, 0.6f, 0, 0.14f);
    p.line(0, 0, 0, 0.6f, 0.14f);
}
void arrows(const Pen& p) {
    // At 0.55 of the size the left arrow spans about -0.78 to -0.17 and the right one mirrors it,
    // which leaves a clear gap in the middle.
    Pen l{p.dl, p.at(-0.42f, 0), p.s * 0.55f, p.col};
    Pen r{p.dl, p.at(0.42f, 0), p.s * 0.55f, p.col};
    left(l);
    right(r);
}
void tilt(const Pen& p) {
    ImVec2 d(std::cos(0.35f), std::sin(0.35f));
    // Turns the outline by 0.35 radian, about 20 degrees, in unit space before `at` scales it.
    auto rot = [&](float x, float y) { return p.at(x * d.x - y * d.y, x * d.y + y * d.x); };
    p.dl.AddQuad(rot(-0.35f, -0.7f), rot(0.35f, -0.7f), rot(0.35f, 0.7f), rot(-0.35f, 0.7f), p.col,
                 p.w(0.14f));
    p.arc(0, 0, 0.85f, 0.85f * engine::kPi, 1.15f * engine::kPi, 0.1f);
    p.arc(0, 0, 0.85f, -0.15f * engine::kPi, 0.15f * engine::kPi, 0.1f);
}
void radio(const Pen& p) {
    p.box(-0.7f, -0.3f, 0.7f, 0.6f, 0.1f);
    p.line(-0.5f, -0.35f, 0.4f, -0.75f, 0.1f);
    p.dl.AddCircleFilled(p.at(-0.3f, 0.15f), 0.25f * p.s, IM_COL32(0, 0, 0, 110), 24);
    p.dl.AddRectFilled(p.at(0.15f, 0.0f), p.at(0.5f, 0.08f), IM_COL32(0, 0, 0, 110));
    p.dl.AddRectFilled(p.at(0.15f, 0.22f), p.at(0.5f, 0.3f), IM_COL32(0, 0, 0, 110));
}
void seatbelt(const Pen& p) {
    p.circle(0, -0.55f, 0.22f);
    p.box(-0.35f, -0.25f, 0.35f, 0.6f, 0.15f);
    // The strap has a fixed dark colour, since in the icon's tint it would vanish against the
    // body.
    p.dl.AddLine(p.at(-0.5f, -0.3f), p.at(0.5f, 0.5f), IM_COL32(30, 30, 30, 220), p.w(0.16f));
}
void engine_(const Pen& p) {
    p.box(-0.5f, -0.3f, 0.5f, 0.45f, 0.08f);
    p.box(-0.25f, -0.5f, 0.25f, -0.3f);
    p.box(-0.75f, -0.05f, -0.5f, 0.25f);
    p.box(0.5f, -0.15f, 0.75f, 0.1f);
}
void coinIcon(const Pen& p) {
    // Fixed colours throughout: the caller's tint, its alpha included, has no effect on the coin.
    p.dl.AddCircleFilled(p.c, 0.75f * p.s, IM_COL32(250, 196, 40, 255), 32);
    p.dl.AddCircle(p.c, 0.55f * p.s, IM_COL32(210, 140, 20, 255), 32, p.w(0.1f));
    p.dl.AddRectFilled(p.at(-0.1f, -0.35f), p.at(0.1f, 0.35f), IM_COL32(255, 235, 140, 255),
                       0.08f * p.s);
}
void exitIcon(const Pen& p) {
    p.dl.AddRect(p.at(-0.7f, -0.7f), p.at(0.15f, 0.7f), p.col, 0.1f * p.s, 0, p.w(0.14f));
    p.line(-0.2f, 0, 0.6f, 0, 0.16f);
    p.tri(p.at(0.8f, 0), p.at(0.45f, -0.3f), p.at(0.45f, 0.3f));
}
void user(const Pen& p) {
    p.circle(0, -0.3f, 0.32f);
    // The upper half of a circle centred at y 0.75 makes the shoulders, and the fill closes it
    // along the flat lower edge. Its top at 0.1 stays clear of the head, which ends at 0.02.
    p.dl.PathArcTo(p.at(0, 0.75f), 0.65f * p.s, engine::kPi, 2 * engine::kPi, 24);
    p.dl.PathFillConvex(p.col);
}
void shield(const Pen& p) {
    p.dl.AddQuadFilled(p.at(-0.6f, -0.6f), p.at(0.6f, -0.6f), p.at(0.5f, 0.2f), p.at(-0.5f, 0.2f),
                       p.col);
    p.tri(p.at(-0.5f, 0.2f), p.at(0.5f, 0.2f), p.at(0, 0.8f));
}
void more(const Pen& p) {
    for (float x : {-0.5f, 0.0f, 0.5f}) {
        p.circle(x, 0, 0.16f);
    }
}
void lockIcon(const Pen& p) {
    // The upper half ring ends at y -0.2; the two short lines carry it down to the body's top at
    // 0.
    p.arc(0, -0.2f, 0.35f, engine::kPi, 2 * engine::kPi, 0.16f);
    p.line(-0.35f, -0.2f, -0.35f, 0.0f, 0.16f);
    p.line(0.35f, -0.2f, 0.35f, 0.0f, 0.16f);
    p.box(-0.55f, 0.0f, 0.55f, 0.7f, 0.1f);
}
void pedal(const Pen& p) {
    for (float y : {-0.45f, -0.05f, 0.35f}) {
        p.box(-0.4f, y, 0.4f, y + 0.22f, 0.06f);
    }
}
void wifi(const Pen& p) {
    for (float r : {0.3f, 0.55f, 0.8f}) {
        // A quarter circle centred on straight up. The arcs share the dot's centre, low in the
        // icon at 0.45, so that the widest, 0.8, reaches up to -0.35.
        p.arc(0, 0.45f, r, 1.25f * engine::kPi, 1.75f * engine::kPi, 0.12f);
    }
    p.circle(0, 0.45f, 0.1f);
}
void skip(const Pen& p) {
    p.tri(p.at(-0.7f, -0.5f), p.at(0, 0), p.at(-0.7f, 0.5f));
    p.tri(p.at(-0.05f, -0.5f), p.at(0.65f, 0), p.at(-0.05f, 0.5f));
}

using Draw = void (*)(const Pen&);

// Built on the first call, so it is ready even for code that runs during static initialisation.
// Several names may share a function, as `icon_gas` and `icon_brake` do; a new icon needs its row
// here to be found.
const std::map<std::string, Draw>& table() {
    static const std::map<std::string, Draw> icons = {
        {"icon_pause", pause},
        {"icon_play", play},
        {"icon_next", next},
        {"icon_back", back},
        {"icon_home", home},
        {"icon_restart", restart},
        {"icon_music", music},
        {"icon_music_off", musicOff},
        {"icon_settings", settings},
        {"icon_check", check},
        {"icon_ok", check},
        {"icon_close", cross},
        {"icon_left", left},
        {"icon_right", right},
        {"icon_up", up},
        {"icon_down", down},
        {"icon_star", star},
        {"icon_camera", camera},
        {"icon_sun", sun},
        {"icon_day", sun},
        {"icon_moon", moon},
        {"icon_night", moon},
        {"icon_cloud", cloud},
        {"icon_thunder", thunder},
        {"icon_snow", snow},
        {"icon_paint", paint},
        {"icon_wheel", wheel},
        {"icon_arrows", arrows},
        {"icon_tilt", tilt},
        {"icon_radio", radio},
        {"icon_seatbelt", seatbelt},
        {"icon_engine", engine_},
        {"icon_coin", coinIcon},
        {"icon_exit", exitIcon},
        {"icon_user", user},
        {"icon_privacy", shield},
        {"icon_more", more},
        {"icon_lock", lockIcon},
        {"icon_gas", pedal},
        {"icon_brake", pedal},
        {"icon_wifi", wifi},
        {"icon_skip", skip},
        {"icon_weather", cloud},
    };
    return icons;
}

}  // namespace

// Asks the same table as `draw`, so it is true exactly for the names `draw` would paint.
bool IconPainter::knows(const std::string& name) {
    return table().count(name) != 0;
}

const char* IconPainter::knownNames() {
    return "icon_pause, icon_play, icon_next, icon_back, icon_home, icon_restart, icon_music, "
           "icon_music_off, icon_settings, icon_check, icon_close, icon_left, icon_right, "
           "icon_star, "
           "icon_camera, icon_sun, icon_moon, icon_thunder, icon_snow, icon_paint, icon_wheel, "
           "icon_arrows, icon_tilt, icon_radio, icon_seatbelt, icon_engine, icon_coin, icon_exit, "
           "icon_user, icon_privacy, icon_more, icon_lock, icon_gas, icon_brake, icon_wifi, "
           "icon_skip";
}

// The names come out in alphabetical order, the map's own, with names that share a picture listed
// separately.
std::vector<std::string> IconPainter::names() {
    std::vector<std::string> out;
    for (const auto& [name, draw] : table()) {
        out.push_back(name);
    }
    return out;
}

// `size` is the full width and is halved for the pen. The name must match exactly, case included;
// for an unknown one nothing is drawn and false tells the caller so.
bool IconPainter::draw(ImDrawList& dl, const std::string& name, ImVec2 centre, float size,
                       ImU32 color) {
    auto it = table().find(name);
    if (it == table().end()) {
        return false;
    }
    it->second(Pen{dl, centre, size / 2, color});
    return true;
}

}  // namespace render
