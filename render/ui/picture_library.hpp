#pragma once
// The pictures that images and buttons show, by name, as GPU textures: a PNG under
// content/pictures/ when there is one, else the picture painted in code, which the build
// writes to the textures folder ahead (painted here only when the folder lacks it).

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/services/log.hpp"
#include "render/platform/gl.hpp"
#include "render/scene/texture_cache.hpp"
#include "render/scene/texture_folder.hpp"

namespace render {

class PictureLibrary {
  public:
    PictureLibrary(std::filesystem::path contentDir, std::string fontFile, engine::Log& log,
                   std::filesystem::path texturesDir = {});
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The picture's texture, or 0 for a name nothing provides; that is logged once, naming
    // `where` (the object that shows it).
    GLuint texture(const std::string& name, const std::string& where);

  private:
    std::optional<RgbaImage> loadPng(const std::string& name) const;
    std::optional<RgbaImage> painted(const std::string& name);

    std::filesystem::path m_contentDir;
    std::string m_fontFile;
    engine::Log& m_log;
    TextureFolder m_folder;
    std::map<std::string, GLuint> m_known;
    std::set<std::string> m_missing;
};

}  // namespace render
