// Writes the desktop icon at every usual size: the game's truck on the logo's orange badge over
// rolling hills, painted with the game's own picture code.
//
//   wildcargo_icons OUTPUT_DIR APP_ID     writes OUTPUT_DIR/NxN/apps/APP_ID.png

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "render/scene/picture_painter.hpp"
#include "render/scene/raster.hpp"

namespace {

// Side of the square master in pixels. The coordinates in master() are laid out for this size, so
// changing it alone would leave the artwork off the canvas or in one corner.
constexpr int kMaster = 512;
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

engine::Color rgb(int r, int g, int b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}

// Paints `over` onto `under` with its top-left corner at (left, top), by its alpha.
void paintOver(render::RgbaImage& under, const render::RgbaImage& over, int left, int top) {
    for (int y = 0; y < over.height; ++y) {
        for (int x = 0; x < over.width; ++x) {
            int ux = left + x, uy = top + y;
            // Parts of the picture that fall outside the canvas are skipped, so left and top may
            // be negative or push it past an edge.
            if (ux < 0 || uy < 0 || ux >= under.width || uy >= under.height) {
                continue;
            }
            engine::Color a = over.get(x, y), b = under.get(ux, uy);
            // Colours are stored unmultiplied, so the blended sum is divided by the resulting
            // alpha. Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75, with the colours
            // weighted 2/3 and 1/3. Where both are fully transparent the guard avoids dividing by
            // zero.
            float alpha = a.a + b.a * (1 - a.a);
            auto mix = [&](float ca, float cb) {
                return alpha > 0 ? (ca * a.a + cb * b.a * (1 - a.a)) / alpha : 0.f;
            };
            under.set(ux, uy, {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), alpha});
        }
    }
}

render::RgbaImage master() {
    render::Raster badge(kMaster, kMaster);
    badge.verticalGradient(16, 16, 480, 480, 96, rgb(255, 196, 60), rgb(224, 92, 26));
    badge.verticalGradient(32, 32, 448, 180, 80, rgb(255, 235, 160, 0.55f), rgb(255, 220, 120, 0));
    badge.ellipse(140, 520, 300, 150, rgb(98, 160, 60));
    badge.ellipse(420, 540, 320, 160, rgb(74, 136, 48));
    paintOver(badge.image(), render::PicturePainter::truck(), 0, 150);
    // Masked last, with the rectangle and radius of the first gradient, so that the hills and
    // truck are cut to the badge's outline too.
    badge.maskRoundRect(16, 16, 480, 480, 96);
    return badge.take();
}

// Averages the master's pixels over each target pixel's footprint, weighting colour by alpha so
// that transparent corners do not darken the edge.
render::RgbaImage scaled(const render::RgbaImage& src, int size) {
    render::RgbaImage out(size, size);
    // Taken from the width and used for both axes, so the source has to be square.
    const double step = static_cast<double>(src.width) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // One pixel's end is the next one's start, so footprints neither overlap nor leave
            // gaps when shrinking. From 512 to 48 the step is 10.67 and the first three cover 0-9,
            // 10-20 and 21-31. The max keeps at least one source pixel in each.
            int x0 = static_cast<int>(x * step),
                x1 = std::max(x0 + 1, static_cast<int>((x + 1) * step));
            int y0 = static_cast<int>(y * step),
                y1 = std::max(y0 + 1, static_cast<int>((y + 1) * step));
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    engine::Color c = src.get(sx, sy);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            }
            int n = (x1 - x0) * (y1 - y0);
            auto channel = [&](double v) { return a > 0 ? static_cast<float>(v / a) : 0.f; };
            // Colour is divided by the summed alpha but alpha by the pixel count: a footprint half
            // opaque orange and half clear stays full orange at alpha 0.5.
            out.set(x, y, {channel(r), channel(g), channel(b), static_cast<float>(a / n)});
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wildcargo_icons OUTPUT_DIR APP_ID\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const render::RgbaImage big = master();
    for (int size : kSizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path dir = root / folder / "apps";
        std::error_code ec;
        // With an error code this does not throw; a failure is reported below together with a
        // failed write. A folder that already exists is no error.
        std::filesystem::create_directories(dir, ec);
        render::RgbaImage icon = size == kMaster ? big : scaled(big, size);
        std::filesystem::path file = dir / (std::string(argv[2]) + ".png");
        if (ec || stbi_write_png(file.c_str(), size, size, 4, icon.pixels.data(), size * 4) == 0) {
            std::fprintf(stderr, "wildcargo_icons: %s: cannot write the icon\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
