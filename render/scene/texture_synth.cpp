/*
 * Computes a material's texture from its colours, one pixel at a time. generate picks a painter by
 * texture kind and calls it with each pixel's position as u and v between 0 and 1; the painter
 * mixes colours by noise, and RgbaImage stores the result as bytes. All randomness comes from
 * hashing grid positions with fixed seeds, so the same material and size give the same pixels on
 * each run. The noise grids wrap around, which lets their patterns continue from one tile to the
 * next.
 */
#include "render/scene/texture_synth.hpp"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kTau = 6.2831853f;

using engine::Color;

// Unsigned overflow is wanted here: it wraps and scrambles the bits. The shifts bring high bits
// down, which matters because hash01 keeps only the low 24.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float hash01(uint32_t x, uint32_t y, uint32_t seed) {
    // A float holds every 24-bit whole number exactly. Both ends can occur: 0 gives 0 and 0xffffff
    // gives 1.
    return static_cast<float>(hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

Color mix(const Color& a, const Color& b, float t) {
    // Callers may pass a share outside 0 to 1; it stops at one of the two colours.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A factor above 1 may push a channel past 1; RgbaImage::set clamps it when it is stored. Alpha is
// not scaled.
Color shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// An eased step from 0 to 1, flat at both ends. The edges must differ, or this divides by zero.
// With edges 0.55 and 0.8, an x of 0.675 gives t = 0.5 and a result of 0.5.
float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance from (u, v) to the nearest of one random point per cell, on a tiling grid.
float cellDistance(float u, float v, int cells, uint32_t seed) {
    // Distances are measured in cells, not tiles: with 24 cells, a limit of 0.12 is a radius of
    // 0.005 of the tile.
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 10;
    // The neighbouring cells are searched as well, because near a border the closest point is
    // often on the other side.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int gx = cx + dx, gy = cy + dy;
            // Only the hash uses the wrapped cell; the position keeps the unwrapped one. With 24
            // cells, cell -1 gets the point of cell 23 but stays just left of cell 0, so distances
            // match across the tile's edge.
            auto wx = static_cast<uint32_t>((gx % cells + cells) % cells);
            auto wy = static_cast<uint32_t>((gy % cells + cells) % cells);
            // The point stays between 0.15 and 0.85 of its cell, which keeps points of
            // neighbouring cells from touching.
            float px = static_cast<float>(gx) + 0.15f + 0.7f * hash01(wx, wy, seed);
            float py = static_cast<float>(gy) + 0.15f + 0.7f * hash01(wx, wy, seed + 1);
            best = std::min(best, std::hypot(x - px, y - py));
        }
    }
    return best;
}

using Painter = Color (*)(const MaterialDef&, float u, float v);

Color grass(const MaterialDef& d, float u, float v) {
    float broad = TextureSynth::fractal(u, v, 4, 11, 3);
    float blades = TextureSynth::noise(u, v, 64, 12);
    Color dry = {d.color.r * 1.25f + 0.08f, d.color.g * 1.1f, d.color.b * 0.6f, 1};
    // Dry colour starts where the broad noise passes 0.55 and reaches at most 60%, so the blades
    // still show through.
    Color c = mix(shade(d.color, 0.8f + 0.4f * blades), dry, smooth(0.55f, 0.8f, broad) * 0.6f);
    float clover = TextureSynth::noise(u, v, 24, 13);
    return mix(c, shade(d.color, 0.65f), smooth(0.72f, 0.8f, clover) * 0.5f);
}

Color asphalt(const MaterialDef& d, float u, float v) {
    float grain = TextureSynth::noise(u, v, 128, 21);
    float patchy = TextureSynth::fractal(u, v, 4, 22, 3);
    Color c = shade(d.color, 0.85f + 0.25f * patchy + 0.12f * (grain - 0.5f));
    // Each square of a 256 grid draws its own number, with no blending, and about 3 in 100 pass
    // the limit. At a size of 256 that makes each stone a single pixel.
    float stone = hash01(static_cast<uint32_t>(u * 256), static_cast<uint32_t>(v * 256), 23);
    return stone > 0.97f ? shade(c, 1.35f) : c;
}

Color road(const MaterialDef& d, float u, float v) {
    Color c = asphalt(d, u, v);
    // A dark second colour would not show as a marking, so near-white paint takes its place.
    Color paint = luminance(d.color2) < 0.3f ? Color{0.95f, 0.95f, 0.9f, 1} : d.color2;
    // Object-space mapping puts the road's centre at u = 0 and its sides at u = ±0.5.
    float fromCentre = std::min(u, 1 - u);
    bool edge = fromCentre > 0.43f && fromCentre < 0.455f;
    // The line is 0.024 of the tile wide, 0.012 to each side. It has four dashes a tile, each
    // painted for 55% of its length.
    bool centre = fromCentre < 0.012f && std::fmod(v * 4, 1.0f) < 0.55f;
    float wear = TextureSynth::noise(u, v, 64, 24);
    return (edge || centre) ? mix(paint, c, wear * 0.35f) : c;
}

Color dirt(const MaterialDef& d, float u, float v) {
    float f = TextureSynth::fractal(u, v, 8, 31, 4);
    Color c = shade(d.color, 0.75f + 0.5f * f);
    float pebble = cellDistance(u, v, 24, 32);
    return pebble < 0.12f ? shade(c, 1.25f) : c;
}

Color sand(const MaterialDef& d, float u, float v) {
    // Ten whole waves fit the tile and the noise that bends them wraps, so the ripples meet at the
    // edges. Keep the factor of v whole.
    float ripple = std::sin((v * 10 + 0.8f * TextureSynth::fractal(u, v, 4, 41, 2)) * kTau);
    float grain = TextureSynth::noise(u, v, 128, 42);
    return shade(d.color, 0.92f + 0.06f * ripple + 0.08f * (grain - 0.5f));
}

Color snow(const MaterialDef& d, float u, float v) {
    float f = TextureSynth::fractal(u, v, 4, 51, 4);
    Color blue = {d.color.r * 0.82f, d.color.g * 0.88f, d.color.b, 1};
    float sparkle = hash01(static_cast<uint32_t>(u * 256), static_cast<uint32_t>(v * 256), 52);
    Color c = mix(d.color, blue, smooth(0.35f, 0.75f, f));
    return sparkle > 0.985f ? Color{1, 1, 1, 1} : c;
}

Color water(const MaterialDef& d, float u, float v) {
    float warp = TextureSynth::fractal(u, v, 4, 61, 3);
    float waves = 0.5f + 0.5f * std::sin((v * 8 + warp * 2.5f) * kTau);
    // The light lines lie where the sine crosses zero, six of them across the tile before bending.
    // The absolute value makes the pattern repeat after half a turn, hence the half of kTau.
    float caustic = 1 - std::fabs(std::sin((u * 6 + warp * 3) * kTau * 0.5f));
    Color c = mix(d.color, d.color2, waves * 0.45f);
    return mix(c, Color{1, 1, 1, d.color.a}, smooth(0.9f, 1.0f, caustic) * 0.35f);
}

// Coat patterns hold about one feature a tile, so a material's tiling is features a metre.
Color stripes(const MaterialDef& d, float u, float v) {
    // Taking off 0.5 centres the noise, so it bends the stripes both ways instead of shifting them
    // all to one side.
    float warp = TextureSynth::fractal(u, v, 2, 71, 3) - 0.5f;
    float s = std::sin((u + warp * 0.35f + 0.06f * std::sin(v * kTau)) * kTau);
    // The sine runs once across the tile, giving one band of each colour; the narrow range around
    // zero only softens the border.
    return mix(d.color, d.color2, smooth(-0.12f, 0.12f, s));
}

Color patches(const MaterialDef& d, float u, float v) {
    float f = TextureSynth::fractal(u, v, 2, 81, 4);
    return mix(d.color, d.color2, smooth(0.56f, 0.6f, f));
}

Color spots(const MaterialDef& d, float u, float v) {
    float dist = cellDistance(u, v, 2, 91);
    // Rises to full strength between 0.16 and 0.2 and falls again from 0.28 to 0.32, leaving a
    // ring around each of the four points in the tile.
    float ring = smooth(0.16f, 0.2f, dist) * (1 - smooth(0.28f, 0.32f, dist));
    Color inner = mix(d.color, d.color2, 0.25f);
    // The fill changes at 0.18, where the ring already covers half, which softens the hard switch.
    return mix(dist < 0.18f ? inner : d.color, d.color2, ring);
}

Color wool(const MaterialDef& d, float u, float v) {
    float curls = cellDistance(u, v, 6, 161);
    float fluff = TextureSynth::fractal(u, v, 4, 162, 3);
    return shade(d.color, 0.78f + 0.22f * (1 - curls) + 0.1f * (fluff - 0.5f));
}

Color skin(const MaterialDef& d, float u, float v) {
    // Folding the noise about 0.5 makes thin lines: the value is 1 where the noise crosses the
    // middle and falls off on both sides. The shade below runs from 1.0 between the lines to 0.78
    // on them.
    float wrinkles = 1 - std::fabs(TextureSynth::fractal(u, v, 8, 171, 3) * 2 - 1);
    return shade(d.color, 0.88f + 0.12f * (1 - smooth(0.75f, 0.95f, wrinkles)) -
                              0.1f * smooth(0.85f, 1.0f, wrinkles));
}

Color scales(const MaterialDef& d, float u, float v) {
    float cell = cellDistance(u, v, 6, 181);
    float ridge = TextureSynth::noise(u, v, 12, 182);
    // Darkest at each cell's point, with a factor of 0.7, and up to 1.15 further away.
    return shade(d.color, 0.7f + 0.45f * smooth(0.05f, 0.45f, cell) * (0.8f + 0.2f * ridge));
}

Color wood(const MaterialDef& d, float u, float v) {
    float plank = std::fmod(v * 4, 1.0f);
    float row = std::floor(v * 4);
    // The row is part of the seed, so each of the four planks has its own grain and it does not
    // run on into the next one.
    float grain = std::sin(
        (u * 24 + 4 * TextureSynth::fractal(u, v, 4, 101 + static_cast<uint32_t>(row), 3)) * kTau);
    Color c =
        shade(d.color, 0.88f + 0.1f * grain + 0.08f * hash01(static_cast<uint32_t>(row), 0, 102));
    // The dark strip lies at both sides of a plank, so a seam is 0.08 of a plank, or 0.02 of the
    // tile.
    return (plank < 0.04f || plank > 0.96f) ? shade(d.color, 0.45f) : c;
}

Color bark(const MaterialDef& d, float u, float v) {
    float streak = TextureSynth::fractal(u, v, 16, 111, 3);
    // One minus the absolute sine gives sharp crests with wide hollows between them, twelve across
    // the tile, bent by the streaks.
    float ridge = 1 - std::fabs(std::sin((u * 12 + streak * 2) * kTau * 0.5f));
    return shade(d.color,
                 0.6f + 0.55f * ridge * (0.6f + 0.4f * TextureSynth::noise(u, v, 32, 112)));
}

Color leaves(const MaterialDef& d, float u, float v) {
    float clumps = TextureSynth::fractal(u, v, 8, 121, 4);
    float leaf = cellDistance(u, v, 32, 122);
    // A nearly black second colour counts as unset for this purpose, and a darker form of the main
    // colour is used.
    Color dark = d.color2.r + d.color2.g + d.color2.b < 0.4f ? shade(d.color, 0.55f) : d.color2;
    return mix(shade(d.color, 0.8f + 0.45f * (1 - leaf)), dark, smooth(0.45f, 0.65f, clumps));
}

Color bricks(const MaterialDef& d, float u, float v) {
    float rows = 8;
    float row = std::floor(v * rows);
    // Odd rows move by half a brick, so the upright joints of neighbouring rows do not line up.
    float x = u * 4 + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
    float bu = x - std::floor(x), bv = v * rows - row;
    // A brick is 1/4 of the tile wide and 1/8 high, so 0.05 across and 0.1 up are both 0.0125 of
    // the tile: the joints are equally thick each way.
    bool mortar = bu < 0.05f || bv < 0.1f;
    float tone = hash01(static_cast<uint32_t>(std::floor(x)), static_cast<uint32_t>(row), 131);
    Color mortarColor = luminance(d.color2) < 0.3f ? Color{0.75f, 0.72f, 0.68f, 1} : d.color2;
    return mortar ? mortarColor : shade(d.color, 0.85f + 0.3f * tone);
}

// Shirt checks: two light and two dark bands each way, crossing.
Color checks(const MaterialDef& d, float u, float v) {
    bool a = std::fmod(u * 2, 1.0f) < 0.5f, b = std::fmod(v * 2, 1.0f) < 0.5f;
    // Gives three tones: 0 where two light bands cross, 0.5 where a light one meets a dark one,
    // and 1 where two dark ones cross.
    float dark = (a ? 0.0f : 0.5f) + (b ? 0.0f : 0.5f);
    return mix(d.color, shade(d.color, 0.35f), dark);
}

Color metal(const MaterialDef& d, float u, float v) {
    float brushed =
        TextureSynth::noise(u, v, 128, 141) * 0.5f + TextureSynth::noise(u, v, 16, 142) * 0.5f;
    return shade(d.color, 0.9f + 0.15f * brushed);
}

Color fur(const MaterialDef& d, float u, float v) {
    float strands = TextureSynth::noise(u, v, 128, 151);
    float tufts = TextureSynth::fractal(u, v, 8, 152, 2);
    return shade(d.color, 0.85f + 0.2f * strands + 0.1f * (tufts - 0.5f));
}

// Ignores the position but keeps the parameters, because it has to fit the Painter type.
Color plain(const MaterialDef& d, float, float) {
    return d.color;
}

Painter painterFor(TextureKind kind) {
    // There is no default, so a compiler that checks switches over enums can point out a kind not
    // listed here. A value outside the list also ends at plain.
    switch (kind) {
        case TextureKind::Grass:
            return grass;
        case TextureKind::Asphalt:
            return asphalt;
        case TextureKind::Road:
            return road;
        case TextureKind::Dirt:
            return dirt;
        case TextureKind::Sand:
            return sand;
        case TextureKind::Snow:
            return snow;
        case TextureKind::Water:
            return water;
        case TextureKind::Stripes:
            return stripes;
        case TextureKind::Patches:
            return patches;
        case TextureKind::Spots:
            return spots;
        case TextureKind::Wood:
            return wood;
        case TextureKind::Bark:
            return bark;
        case TextureKind::Leaves:
            return leaves;
        case TextureKind::Bricks:
            return bricks;
        case TextureKind::Checks:
            return checks;
        case TextureKind::Metal:
            return metal;
        case TextureKind::Fur:
            return fur;
        case TextureKind::Wool:
            return wool;
        case TextureKind::Skin:
            return skin;
        case TextureKind::Scales:
            return scales;
        case TextureKind::None:
        case TextureKind::Sky:
            break;
    }
    return plain;
}

}  // namespace

void RgbaImage::set(int x, int y, const Color& c) {
    auto* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
    auto byte = [](float f) {
        // Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 127.5 and is stored
        // as 128. The clamp must come first, as painters can go above 1.
        return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
    };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

Color RgbaImage::get(int x, int y) const {
    const auto* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Blends the random values at the four grid corners around the point, so the result stays between
// 0 and 1. The period is the number of grid cells across the tile and must be positive.
float TextureSynth::noise(float x, float y, int period, uint32_t seed) {
    float fx = x * static_cast<float>(period), fy = y * static_cast<float>(period);
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Eases the position inside the cell, so the slope is zero at the grid lines and they do not
    // show as creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int cx, int cy) {
        // Wraps the corner, also for negative positions: with a period of 4, corner 4 is corner 0
        // and corner -1 is corner 3, which joins the tile's edges.
        return hash01(static_cast<uint32_t>((cx % period + period) % period),
                      static_cast<uint32_t>((cy % period + period) % period), seed);
    };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float TextureSynth::fractal(float x, float y, int period, uint32_t seed, int octaves) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the grid, so it still fits the tile a whole number of times, and
        // halves the strength. The seed moves by 17 so that the layers differ.
        sum += amp * noise(x, y, period << o, seed + static_cast<uint32_t>(o) * 17);
        weight += amp;
        amp *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that brings the sum back to 0 to
    // 1. At least one octave is needed, or this is 0 / 0.
    return sum / weight;
}

RgbaImage TextureSynth::generate(const MaterialDef& def, int size) {
    RgbaImage image(size, size);
    Painter paint = painterFor(def.texture);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the middle of the pixel, so u and v do not reach 0 or 1 at the sizes in use:
            // at 256 they run from about 0.002 to 0.998. Painters that count rows rely on staying
            // below 1.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            Color c = paint(def, u, v);
            // The material's own alpha replaces whatever the painter returned, so the alpha in
            // their colours has no effect on the image.
            c.a = def.color.a;
            image.set(x, y, c);
        }
    }
    return image;
}

}  // namespace render
