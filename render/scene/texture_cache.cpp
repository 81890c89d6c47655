/*
 * Makes textures on first request, uploads them with a full mipmap chain and returns the same GL
 * name afterwards. Materials, clouds and keyed images all go through `upload`, and the cache
 * deletes what it keeps, so callers must not.
 */
#include "render/scene/texture_cache.hpp"

#include <algorithm>

namespace render {

namespace {

// The next mipmap level: each texel the mean of the 2×2 it covers (the edge repeated where a
// side is odd).
RgbaImage halved(const RgbaImage& image) {
    RgbaImage out(std::max(1, image.width / 2), std::max(1, image.height / 2));
    auto at = [&](int x, int y, int c) {
        // The clamp matters when a side is 1: a 4×1 image reads its single row twice. A side of 5
        // halves to 2, and its last texel is not read.
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return static_cast<int>(image.pixels[static_cast<size_t>((y * image.width + x) * 4 + c)]);
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                          at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to the nearest value: a sum of 6 gives 2, not 1.
                out.pixels[static_cast<size_t>((y * out.width + x) * 4 + c)] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, tex] : m_materials) {
        glDeleteTextures(1, &tex);
    }
    for (auto& [name, tex] : m_images) {
        glDeleteTextures(1, &tex);
    }
    for (GLuint tex : {m_white, m_clouds}) {
        if (tex != 0) {
            glDeleteTextures(1, &tex);
        }
    }
}

// The new texture stays bound on the active unit, and the caller owns the returned name.
GLuint TextureCache::upload(const RgbaImage& image, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Levels made here rather than by glGenerateMipmap: software GL builds a shader for that on
    // first use, a tenth of a second or more of the first frame.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    RgbaImage level;
    const RgbaImage* above = &image;
    for (int i = 1; above->width > 1 || above->height > 1; ++i) {
        // `above` may point at `level` itself; `halved` finishes its new image before the
        // assignment replaces the old one. An 8×2 image yields 4×1, 2×1 and 1×1, the complete
        // chain that the mipmap filter needs.
        level = halved(*above);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.pixels.data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return tex;
}

GLuint TextureCache::white() {
    if (m_white == 0) {
        RgbaImage one(1, 1);
        one.set(0, 0, {1, 1, 1, 1});
        m_white = upload(one, true);
    }
    return m_white;
}

GLuint TextureCache::material(const MaterialDef& def) {
    if (!TextureRecipes::textured(def)) {
        // The shared white texture is not entered in `m_materials`, so the destructor deletes it
        // once.
        return white();
    }
    // The name alone is the key: a later definition with the same name gets the first one's
    // texture.
    auto it = m_materials.find(def.name);
    if (it == m_materials.end()) {
        RgbaImage image = m_folder.get(TextureRecipes::material(def, m_size));
        it = m_materials.emplace(def.name, upload(image, true)).first;
    }
    return it->second;
}

GLuint TextureCache::clouds() {
    if (m_clouds == 0) {
        // Repeats because the sky shader's drifting coordinates run past 0 to 1.
        m_clouds = upload(m_folder.get(TextureRecipes::clouds()), true);
    }
    return m_clouds;
}

}  // namespace render
