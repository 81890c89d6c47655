#include "render/scene/picture_painter.hpp"

#include <cstdlib>

#include "render/scene/raster.hpp"

namespace render {

using engine::Color;

namespace {

Color rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, a};
}

// A side view of the livestock truck, `w` wide with its wheels' bottom at `ground`.
void paintTruck(Raster& r, float x, float ground, float w, const Color& cab) {
    float h = w * 0.42f;
    float top = ground - h;
    Color dark = rgb(40, 40, 45);
    // The slatted cargo box.
    r.roundRect(x, top, w * 0.64f, h * 0.72f, w * 0.02f, rgb(150, 98, 52));
    for (int i = 1; i < 4; ++i) {
        float y = top + h * 0.72f * static_cast<float>(i) / 4;
        r.line({x + w * 0.02f, y}, {x + w * 0.62f, y}, w * 0.012f, rgb(110, 70, 36));
    }
    // The cab with its window.
    r.roundRect(x + w * 0.66f, top + h * 0.14f, w * 0.3f, h * 0.58f, w * 0.05f, cab);
    r.roundRect(x + w * 0.74f, top + h * 0.2f, w * 0.17f, h * 0.2f, w * 0.02f, rgb(170, 215, 240));
    r.roundRect(x - w * 0.01f, top + h * 0.66f, w * 1.0f, h * 0.12f, w * 0.02f, dark);
    for (float wheel : {0.14f, 0.46f, 0.84f}) {
        r.circle(x + w * wheel, ground - h * 0.16f, h * 0.16f, dark);
        r.circle(x + w * wheel, ground - h * 0.16f, h * 0.07f, rgb(190, 190, 195));
    }
}

}  // namespace

std::vector<std::string> PicturePainter::names() {
    std::vector<std::string> out = {"logo", "lock", "truck", "coin"};
    for (int i = 0; i < 6; ++i) {
        out.push_back("avatar" + std::to_string(i));
    }
    for (int level = 1; level <= 10; ++level) {
        out.push_back("level" + std::to_string(level));
    }
    return out;
}

std::optional<RgbaImage> PicturePainter::paint(const std::string& name,
                                               const std::string& fontFile) {
    if (name == "logo") {
        return logo(fontFile);
    }
    if (name.rfind("avatar", 0) == 0) {
        std::string digits = name.substr(name.find_first_of("0123456789") == std::string::npos
                                             ? name.size()
                                             : name.find_first_of("0123456789"));
        if (!digits.empty() && digits.size() <= 2) {
            int index = std::atoi(digits.c_str());
            if (index >= 0 && index < 6) {
                return avatar(index);
            }
        }
        return std::nullopt;
    }
    if (name == "lock") {
        return lock();
    }
    if (name == "truck") {
        return truck();
    }
    if (name == "coin") {
        return coin();
    }
    if (name.rfind("level", 0) == 0 && name.size() > 5) {
        int level = std::atoi(name.c_str() + 5);
        if (level >= 1 && level <= 10) {
            return levelThumb(level, fontFile);
        }
    }
    return std::nullopt;
}

RgbaImage PicturePainter::logo(const std::string& fontFile) {
    Raster badge(768, 384);
    badge.verticalGradient(8, 28, 736, 320, 60, rgb(255, 196, 60), rgb(224, 92, 26));
    badge.verticalGradient(24, 44, 704, 130, 48, rgb(255, 235, 160, 0.55f), rgb(255, 220, 120, 0));
    // Rolling hills behind the truck, kept inside the badge.
    badge.ellipse(200, 380, 320, 120, rgb(98, 160, 60));
    badge.ellipse(600, 400, 360, 130, rgb(74, 136, 48));
    paintTruck(badge, 230, 330, 300, rgb(200, 40, 36));
    badge.maskRoundRect(8, 28, 736, 320, 60);
    Raster r(768, 384);
    r.roundRect(16, 40, 736, 320, 60, rgb(60, 30, 10, 0.55f));
    r.composite(badge.image());
    // The name stays inside the badge, clear of its rounded ends.
    r.text(fontFile, "WILD CARGO", 384, 118, 112, {1, 1, 1, 1}, 7, rgb(90, 30, 10), 736 - 2 * 56);
    return r.take();
}

RgbaImage PicturePainter::avatar(int index) {
    struct Look {
        Color background, skin, shirt, hair;
        bool hat, beard;
    };
    const Look looks[6] = {
        {rgb(80, 160, 220), rgb(240, 200, 160), rgb(200, 60, 50), rgb(90, 60, 30), true, false},
        {rgb(240, 170, 60), rgb(200, 150, 110), rgb(60, 120, 200), rgb(30, 25, 20), false, true},
        {rgb(120, 200, 110), rgb(250, 215, 185), rgb(240, 200, 60), rgb(200, 130, 50), false,
         false},
        {rgb(200, 90, 150), rgb(150, 100, 70), rgb(80, 160, 90), rgb(20, 20, 20), true, true},
        {rgb(110, 110, 210), rgb(235, 190, 150), rgb(230, 120, 40), rgb(150, 150, 150), true, true},
        {rgb(60, 190, 190), rgb(120, 80, 55), rgb(150, 60, 160), rgb(40, 30, 25), false, false},
    };
    const Look& l = looks[index % 6];
    Raster r(256, 256);
    r.circle(128, 128, 124, rgb(255, 255, 255));
    r.circle(128, 128, 116, l.background);
    r.ellipse(128, 250, 92, 70, l.shirt);
    r.roundRect(112, 160, 32, 40, 10, l.skin);
    r.ellipse(128, 118, 54, 62, l.skin);
    if (l.hat) {
        r.ellipse(128, 72, 84, 16, rgb(150, 100, 50));
        r.roundRect(86, 28, 84, 48, 20, rgb(170, 115, 60));
        r.roundRect(86, 58, 84, 10, 3, rgb(110, 60, 30));
    } else {
        r.ellipse(128, 74, 58, 30, l.hair);
    }
    if (l.beard) {
        r.ellipse(128, 152, 44, 28, l.hair);
        r.ellipse(128, 140, 40, 18, l.skin);
    }
    r.circle(108, 114, 7, rgb(30, 30, 40));
    r.circle(148, 114, 7, rgb(30, 30, 40));
    r.circle(110, 112, 2.5f, rgb(255, 255, 255));
    r.circle(150, 112, 2.5f, rgb(255, 255, 255));
    r.line({112, 146}, {128, 154}, 5, rgb(140, 50, 50));
    r.line({128, 154}, {144, 146}, 5, rgb(140, 50, 50));
    return r.take();
}

RgbaImage PicturePainter::lock() {
    Raster r(256, 256);
    r.roundRect(0, 0, 256, 256, 36, rgb(10, 15, 30, 0.62f));
    r.ring(128, 98, 42, 18, rgb(200, 200, 210));
    r.roundRect(70, 104, 116, 96, 18, rgb(250, 190, 40));
    r.roundRect(70, 104, 116, 26, 12, rgb(255, 225, 110));
    r.circle(128, 146, 14, rgb(90, 60, 10));
    r.roundRect(122, 150, 12, 30, 5, rgb(90, 60, 10));
    return r.take();
}

RgbaImage PicturePainter::truck() {
    Raster r(512, 256);
    r.ellipse(256, 236, 230, 14, rgb(0, 0, 0, 0.3f));
    paintTruck(r, 26, 236, 460, rgb(200, 40, 36));
    return r.take();
}

RgbaImage PicturePainter::coin() {
    Raster r(128, 128);
    r.circle(64, 66, 60, rgb(170, 110, 10));
    r.circle(64, 62, 60, rgb(250, 196, 40));
    r.ring(64, 62, 46, 6, rgb(215, 150, 20));
    r.roundRect(56, 36, 16, 52, 6, rgb(255, 235, 140));
    return r.take();
}

RgbaImage PicturePainter::levelThumb(int level, const std::string& fontFile) {
    Raster r(256, 256);
    const Color skies[3] = {rgb(120, 190, 240), rgb(250, 180, 110), rgb(150, 200, 230)};
    r.verticalGradient(0, 0, 256, 256, 32, skies[level % 3], rgb(240, 240, 220));
    r.ellipse(60, 250, 160, 80, rgb(96, 164, 64));
    r.ellipse(220, 262, 170, 90, rgb(70, 134, 50));
    r.polygon({{100, 256}, {156, 256}, {132, 150}, {124, 150}}, rgb(70, 70, 76));
    r.text(fontFile, std::to_string(level), 128, 96, 110, {1, 1, 1, 1}, 6, rgb(40, 40, 60));
    return r.take();
}

}  // namespace render
