#pragma once
// GPU textures made once and kept by name: each material's procedural texture, the sky's
// clouds and the UI's pictures. Material textures and the clouds come from the build's textures
// folder when it holds them whole (TextureFolder), else they are made in memory.

#include <filesystem>
#include <map>
#include <string>

#include "render/platform/gl.hpp"
#include "render/scene/material_library.hpp"
#include "render/scene/texture_folder.hpp"
#include "render/scene/texture_synth.hpp"

namespace render {

class TextureCache {
  public:
    // `texturesDir`: the build's textures folder (empty: everything is made in memory).
    explicit TextureCache(int materialTextureSize, std::filesystem::path texturesDir = {})
        : m_size(materialTextureSize), m_folder(std::move(texturesDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The material's texture; 1×1 white for a material without one (the tint gives its colour).
    GLuint material(const MaterialDef& def);
    GLuint clouds();
    // An image kept under `key`; `make` runs only the first time.
    template <class Make>
    GLuint image(const std::string& key, Make&& make, bool repeat = false) {
        auto it = m_images.find(key);
        if (it == m_images.end()) {
            it = m_images.emplace(key, upload(make(), repeat)).first;
        }
        return it->second;
    }
    GLuint white();

    static GLuint upload(const RgbaImage& image, bool repeat);

  private:
    int m_size;
    TextureFolder m_folder;
    GLuint m_white = 0;
    GLuint m_clouds = 0;
    std::map<std::string, GLuint> m_materials;
    std::map<std::string, GLuint> m_images;
};

}  // namespace render
