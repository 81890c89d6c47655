#pragma once
// Procedural textures made in code from a material's two colours: grass, asphalt, road
// markings, animal coats (stripes, patches, spots), water and the rest. Every texture tiles.

#include <cstdint>
#include <vector>

#include "render/scene/material_library.hpp"

namespace render {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h * 4), 0) {}
    void set(int x, int y, const engine::Color& c);
    engine::Color get(int x, int y) const;
};

class TextureSynth {
  public:
    // A square texture of `size` pixels (a power of two) for the material's texture kind.
    static RgbaImage generate(const MaterialDef& def, int size);

    // Tileable value noise in 0..1 with `period` cells across the tile.
    static float noise(float x, float y, int period, uint32_t seed);
    // A few octaves of noise, each twice as fine.
    static float fractal(float x, float y, int period, uint32_t seed, int octaves);
};

}  // namespace render
