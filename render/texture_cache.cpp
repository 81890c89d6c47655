/*
 * Makes GL textures on first request and keeps them by name until the cache is destroyed. Pixels
 * come from the disk cache or from a generator, and upload() turns them into a texture that the
 * cache then owns. A current GL context is needed for the calls and for the destructor.
 */
#include "render/texture_cache.hpp"
#include <cstdlib>

namespace render {

TextureCache::~TextureCache() {
    for (auto& [name, tex] : m_materials) {
        glDeleteTextures(1, &tex);
    }
    for (auto& [name, tex] : m_images) {
        glDeleteTextures(1, &tex);
    }
    if (m_white != 0) {
        glDeleteTextures(1, &m_white);
    }
}

GLuint TextureCache::upload(const RgbaImage& image, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // Needs level 0 in place first; without the smaller levels the mipmapped minifying filter
    // would leave the texture incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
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
    if (def.texture == TextureKind::None || def.texture == TextureKind::Sky) {
        return white();
    }
    // The name alone is the key, so a definition changed under the same name still gets the
    // texture first made for it.
    auto it = m_materials.find(def.name);
    if (it == m_materials.end()) {
        it = m_materials.emplace(def.name, upload(m_disk.material(def, m_size), true)).first;
    }
    return it->second;
}

GLuint TextureCache::clouds() {
    return image(
        "sky clouds",
        [] {
            RgbaImage img(256, 256);
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) {
                    // Coordinates run from 0 to 255/256, one step short of 1, where the tile
                    // starts over. The coarsest of the five octaves has 4 cells, each 64 pixels
                    // wide.
                    float v = TextureSynth::fractal(static_cast<float>(x) / 256.0f,
                                                    static_cast<float>(y) / 256.0f, 4, 7, 5);
                    img.set(x, y, {v, v, v, 1});
                }
            }
            return img;
        },
        true);
}

}  // namespace render
