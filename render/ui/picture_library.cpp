/*
 * Turns a picture name into a GL texture and remembers the outcome, good or bad. A lookup goes
 * through the names already uploaded, then the names known to fail, and only then to a PNG file
 * and after it to the painted sources. A success is uploaded once and kept, a failure is logged
 * once, and the textures are deleted with the library.
 */
#include "render/ui/picture_library.hpp"

#include <stb_image.h>

#include <algorithm>

#include "render/scene/picture_painter.hpp"

namespace render {

PictureLibrary::PictureLibrary(std::filesystem::path contentDir, std::string fontFile,
                               engine::Log& log, std::filesystem::path texturesDir)
    : m_contentDir(std::move(contentDir)),
      m_fontFile(std::move(fontFile)),
      m_log(log),
      m_folder(std::move(texturesDir), &log) {}

PictureLibrary::~PictureLibrary() {
    for (auto& [name, tex] : m_known) {
        // Deleting needs the GL context that owns the textures, so the library must go before that
        // context does.
        glDeleteTextures(1, &tex);
    }
}

std::optional<RgbaImage> PictureLibrary::loadPng(const std::string& name) const {
    // Names are plain words; anything that could leave the folder is not a file name.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        return std::nullopt;
    }
    std::filesystem::path file = m_contentDir / "pictures" / (name + ".png");
    if (!std::filesystem::exists(file)) {
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand the file to RGBA, so the copy below takes w * h * 4 bytes
    // whatever `channels` reports.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        m_log.error(file.string() + ": expected a PNG picture (" + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    RgbaImage image(w, h);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4,
              image.pixels.begin());
    stbi_image_free(data);
    return image;
}

std::optional<RgbaImage> PictureLibrary::painted(const std::string& name) {
    // When a recipe exists the folder's answer is final; the painter is asked only about names
    // without one.
    if (std::optional<TextureRecipe> recipe = TextureRecipes::picture(name, m_fontFile)) {
        return m_folder.get(*recipe);
    }
    return PicturePainter::paint(name, m_fontFile);
}

GLuint PictureLibrary::texture(const std::string& name, const std::string& where) {
    if (auto it = m_known.find(name); it != m_known.end()) {
        return it->second;
    }
    // A failed name stays failed for this object's lifetime, so a PNG added later is not noticed,
    // and the disk is not probed again on each call.
    if (m_missing.count(name) != 0) {
        return 0;
    }
    std::optional<RgbaImage> image = loadPng(name);
    if (!image) {
        image = painted(name);
    }
    if (!image) {
        m_missing.insert(name);
        m_log.error(where + ": picture \"" + name + "\": expected content/pictures/" + name +
                    ".png or a painted picture (" + PicturePainter::knownNames() +
                    ", panel…, icon_…)");
        return 0;
    }
    GLuint tex = TextureCache::upload(*image, false);
    m_known[name] = tex;
    return tex;
}

}  // namespace render
