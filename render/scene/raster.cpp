/*
 * Paints shapes and text into an image in memory, with soft edges. Most shapes describe themselves
 * as a signed distance in pixels, which becomes a coverage for each pixel; polygons count sample
 * points instead, and text takes its coverage from stb_truetype's glyph bitmaps. All painting ends
 * in blend, which clips to the image and lays the colour over what is there, so the order of calls
 * is the order of layers. maskRoundRect stands apart: it only lowers the alpha of what has been
 * painted so far.
 */
#include "render/scene/raster.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace render {

using engine::Color;

// Lays c over the pixel, with colours not premultiplied by alpha. White at half coverage over
// opaque black gives a = 0.5, outA = 1 and 0.5 in each channel. Over a fully transparent pixel the
// colour of c stays whole and only its alpha is reduced, so edges get no dark fringe.
void Raster::blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height || coverage <= 0) {
        return;
    }
    float a = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    Color d = m_image.get(x, y);
    float outA = a + d.a * (1 - a);
    // Both layers are fully transparent here, and mixChannel would divide by zero.
    if (outA <= 0) {
        return;
    }
    auto mixChannel = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    m_image.set(x, y, {mixChannel(c.r, d.r), mixChannel(c.g, d.g), mixChannel(c.b, d.b), outA});
}

// The distance is taken at the pixel's centre. Coverage is full from half a pixel inside the edge,
// 0.5 on it and zero from half a pixel outside. The box must enclose the shape; it is widened by a
// pixel so that the soft edge is not cut off, then clipped to the image.
template <class Distance>
void Raster::fillDistance(float x0, float y0, float x1, float y1, const Color& c, Distance d) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(m_image.width - 1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(m_image.height - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float dist = d(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            blend(x, y, c, 0.5f - dist);
        }
    }
}

namespace {
// Folds the point into one quarter around the centre and measures it against the rectangle shrunk
// by r, then takes r off again. For a 10 by 10 rectangle at the origin with r = 2, the point (10,
// 5) gives qx = 2, qy = -3 and a distance of 0: it is on the edge.
float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    float cx = x + w / 2, cy = y + h / 2;
    float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
}  // namespace

void Raster::roundRect(float x, float y, float w, float h, float radius, const Color& c) {
    // A radius above half the shorter side would turn the shrunken rectangle inside out; at the
    // limit the ends are half circles.
    float r = std::min(radius, std::min(w, h) / 2);
    fillDistance(x, y, x + w, y + h, c,
                 [&](float px, float py) { return roundRectDistance(px, py, x, y, w, h, r); });
}

void Raster::verticalGradient(float x, float y, float w, float h, float radius, const Color& top,
                              const Color& bottom) {
    float r = std::min(radius, std::min(w, h) / 2);
    int iy0 = std::max(0, static_cast<int>(y) - 1);
    int iy1 = std::min(m_image.height - 1, static_cast<int>(y + h) + 1);
    int ix0 = std::max(0, static_cast<int>(x) - 1);
    int ix1 = std::min(m_image.width - 1, static_cast<int>(x + w) + 1);
    for (int py = iy0; py <= iy1; ++py) {
        // The colour changes with each row, so this method has its own loop. The clamp gives the
        // extra rows outside the shape the end colours. With h = 100, the row 25 pixels below y is
        // a quarter of the way to the bottom colour.
        float t = std::clamp((static_cast<float>(py) - y) / h, 0.0f, 1.0f);
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int px = ix0; px <= ix1; ++px) {
            float d = roundRectDistance(static_cast<float>(px) + 0.5f,
                                        static_cast<float>(py) + 0.5f, x, y, w, h, r);
            blend(px, py, c, 0.5f - d);
        }
    }
}

// Visits the whole image, since everything outside the rectangle has to lose its alpha. Call it
// after the painting it should trim: later shapes are not held to the mask.
void Raster::maskRoundRect(float x, float y, float w, float h, float radius) {
    float r = std::min(radius, std::min(w, h) / 2);
    for (int py = 0; py < m_image.height; ++py) {
        for (int px = 0; px < m_image.width; ++px) {
            float d = roundRectDistance(static_cast<float>(px) + 0.5f,
                                        static_cast<float>(py) + 0.5f, x, y, w, h, r);
            Color c = m_image.get(px, py);
            c.a *= std::clamp(0.5f - d, 0.0f, 1.0f);
            m_image.set(px, py, c);
        }
    }
}

void Raster::composite(const RgbaImage& over) {
    for (int py = 0; py < std::min(m_image.height, over.height); ++py) {
        for (int px = 0; px < std::min(m_image.width, over.width); ++px) {
            // Full coverage leaves the alpha of the upper picture to decide the mix. Both pictures
            // are aligned at pixel (0, 0).
            blend(px, py, over.get(px, py), 1);
        }
    }
}

void Raster::circle(float cx, float cy, float r, const Color& c) {
    fillDistance(cx - r, cy - r, cx + r, cy + r, c,
                 [&](float px, float py) { return std::hypot(px - cx, py - cy) - r; });
}

// r is the middle of the band: r = 20 with a thickness of 4 covers the radii from 18 to 22.
void Raster::ring(float cx, float cy, float r, float thickness, const Color& c) {
    fillDistance(cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness, c,
                 [&](float px, float py) {
                     return std::fabs(std::hypot(px - cx, py - cy) - r) - thickness / 2;
                 });
}

void Raster::ellipse(float cx, float cy, float rx, float ry, const Color& c) {
    // Scaled circle distance: close enough to the true distance for soft edges.
    float k = std::min(rx, ry);
    fillDistance(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float px, float py) {
        float u = (px - cx) / rx, v = (py - cy) / ry;
        // With rx = 20 and ry = 10, one pixel beyond the short axis gives 1, but one pixel beyond
        // the long axis gives 0.5, so the edge is a little softer there.
        return (std::sqrt(u * u + v * v) - 1) * k;
    });
}

void Raster::line(RasterPoint a, RasterPoint b, float thickness, const Color& c) {
    float x0 = std::min(a.x, b.x) - thickness, x1 = std::max(a.x, b.x) + thickness;
    float y0 = std::min(a.y, b.y) - thickness, y1 = std::max(a.y, b.y) + thickness;
    float dx = b.x - a.x, dy = b.y - a.y;
    // The lower bound avoids dividing by zero when a and b are the same point, which then draws a
    // round dot.
    float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    fillDistance(x0, y0, x1, y1, c, [&](float px, float py) {
        // t is the nearest place on the segment, 0 at a and 1 at b. Clamping it gives the line
        // round ends.
        float t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f);
        return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy)) - thickness / 2;
    });
}

void Raster::polygon(const std::vector<RasterPoint>& points, const Color& c) {
    if (points.size() < 3) {
        return;
    }
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Even-odd rule: each edge crossed to the right of the point flips the answer. The edge from
    // the last point to the first is included, so callers need not repeat the first point.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            // Using > on both ends counts a shared corner once and skips level edges, which keeps
            // b.y - a.y from being zero in the division.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                in = !in;
            }
        }
        return in;
    };
    for (int y = std::max(0, static_cast<int>(y0));
         y <= std::min(m_image.height - 1, static_cast<int>(y1)); ++y) {
        for (int x = std::max(0, static_cast<int>(x0));
             x <= std::min(m_image.width - 1, static_cast<int>(x1)); ++x) {
            // Sixteen samples in a 4 by 4 grid inside the pixel; 8 hits give a coverage of 0.5.
            int hits = 0;
            for (int s = 0; s < 16; ++s) {
                float sx = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4;
                float sy = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4;
                hits += inside(sx, sy) ? 1 : 0;
            }
            blend(x, y, c, static_cast<float>(hits) / 16);
        }
    }
}

bool Raster::text(const std::string& fontFile, const std::string& text, float cx, float cy,
                  float pixels, const Color& c, float outline, const Color& outlineColor,
                  float maxWidth) {
    // The font's bytes are kept between calls and reread only when the path changes. A failed read
    // also records its path, so the same path fails again without another try.
    if (m_fontFile != fontFile) {
        std::ifstream in(fontFile, std::ios::binary);
        m_font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_fontFile = fontFile;
    }
    stbtt_fontinfo font;
    if (m_font.empty() || stbtt_InitFont(&font, m_font.data(), 0) == 0) {
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&font, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0;
    for (char ch : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        width += static_cast<float>(advance) * scale;
    }
    // The outline does not shrink with the letters, so it comes off the limit first. With maxWidth
    // = 200, outline = 5 and width = 380, the factor is 190 / 380 = 0.5, and the text fills 190 +
    // 10 = 200.
    if (maxWidth > 0 && width + 2 * outline > maxWidth) {
        float shrink = (maxWidth - 2 * outline) / width;
        scale *= shrink;
        width *= shrink;
    }
    // descent is negative, as it lies below the baseline. With ascent 800, descent -200 and scale
    // 0.02 the baseline is 6 pixels below cy, and the text reaches 10 pixels to either side of cy.
    float baseline = cy + (static_cast<float>(ascent + descent) * scale) / 2;
    auto pass = [&](const Color& colour, float grow) {
        float pen = cx - width / 2;
        for (char ch : text) {
            int w = 0, h = 0, xo = 0, yo = 0;
            unsigned char* bitmap =
                stbtt_GetCodepointBitmap(&font, scale, scale, ch, &w, &h, &xo, &yo);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    float cov = bitmap[y * w + x] / 255.0f;
                    int px = static_cast<int>(pen) + xo + x,
                        py = static_cast<int>(baseline) + yo + y;
                    if (grow > 0) {
                        // A cheap outline: the glyph stamped around a circle of `grow` pixels.
                        for (int k = 0; k < 12; ++k) {
                            // 0.5236 is about a twelfth of a full turn in radians, so the 12
                            // stamps go once round.
                            float a = static_cast<float>(k) * 0.5236f;
                            blend(px + static_cast<int>(std::lround(std::cos(a) * grow)),
                                  py + static_cast<int>(std::lround(std::sin(a) * grow)), colour,
                                  cov);
                        }
                    } else {
                        blend(px, py, colour, cov);
                    }
                }
            }
            stbtt_FreeBitmap(bitmap, nullptr);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
            // The pen keeps its fraction and is cut to whole pixels only when drawing, so rounding
            // does not add up along the text.
            pen += static_cast<float>(advance) * scale;
        }
    };
    // The outline of the whole text goes down first; done letter by letter, it would cover the
    // edge of the letter before.
    if (outline > 0) {
        pass(outlineColor, outline);
    }
    pass(c, 0);
    return true;
}

}  // namespace render
