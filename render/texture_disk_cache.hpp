#pragma once
// Procedural textures kept on disk between runs, so that a start draws its first frame without
// synthesising them again. A texture's file is named by a hash of what it is made from (the
// material's texture kind and colours, the size) and of the game binary, so a new build or a
// changed material never reads a stale picture. A file that is missing or does not read back
// whole is made afresh; a directory that cannot be written only costs the saving.

#include <filesystem>
#include <optional>
#include <string>

#include "render/texture_synth.hpp"

namespace render {

class TextureDiskCache {
  public:
    // `directory` empty: nothing is kept.
    explicit TextureDiskCache(std::filesystem::path directory);

    // The material's texture at `size`, read from disk or synthesised (and then written).
    RgbaImage material(const MaterialDef& def, int size);

    // The file name a material's texture is kept under (a hex hash).
    std::string keyOf(const MaterialDef& def, int size) const;

  private:
    std::optional<RgbaImage> read(const std::filesystem::path& file, int size) const;
    void write(const std::filesystem::path& file, const RgbaImage& image) const;

    std::filesystem::path m_directory;
    std::string m_build;  // what identifies this game binary
};

}  // namespace render
