#pragma once
// Anti-aliased shapes and text painted into an RGBA image on the CPU, for generated pictures.

#include <string>
#include <vector>

#include "render/scene/texture_synth.hpp"

namespace render {

struct RasterPoint {
    float x, y;
};

class Raster {
  public:
    Raster(int width, int height) : m_image(width, height) {}

    RgbaImage& image() { return m_image; }
    RgbaImage take() { return std::move(m_image); }

    void verticalGradient(float x, float y, float w, float h, float radius,
                          const engine::Color& top, const engine::Color& bottom);
    void roundRect(float x, float y, float w, float h, float radius, const engine::Color& c);
    void circle(float cx, float cy, float r, const engine::Color& c);
    void ring(float cx, float cy, float r, float thickness, const engine::Color& c);
    void ellipse(float cx, float cy, float rx, float ry, const engine::Color& c);
    void polygon(const std::vector<RasterPoint>& points, const engine::Color& c);
    void line(RasterPoint a, RasterPoint b, float thickness, const engine::Color& c);
    // Text centred on (cx, cy), `pixels` high, with an outline of `outline` pixels; made
    // smaller where it would be wider than `maxWidth`, outline included (0: no limit). Returns
    // false when the font cannot be read (nothing is drawn).
    bool text(const std::string& fontFile, const std::string& text, float cx, float cy,
              float pixels, const engine::Color& c, float outline,
              const engine::Color& outlineColor, float maxWidth = 0);

    // Keeps only what lies inside the rounded rectangle, with a soft edge.
    void maskRoundRect(float x, float y, float w, float h, float radius);
    // Paints `over` on top, pixel for pixel (same size).
    void composite(const RgbaImage& over);

  private:
    void blend(int x, int y, const engine::Color& c, float coverage);
    // Fills by a signed distance (negative inside) over the bounding box.
    template <class Distance>
    void fillDistance(float x0, float y0, float x1, float y1, const engine::Color& c, Distance d);

    RgbaImage m_image;
    std::vector<unsigned char> m_font;
    std::string m_fontFile;
};

}  // namespace render
