#pragma once
// Procedural textures kept on disk between runs, so that a start draws its first frame without
// synthesising them again. Each game binary keeps its own folder (named by a hash of the
// binary's path, size and time; the folders of other builds are removed when this one first
// writes), and in it a texture's file is named by a hash of what it is made from (the
// material's texture kind and colours, the size), so a new build or a changed material never
// reads a stale picture. A file that is missing or does not read back whole is made afresh; a
// directory that cannot be written only costs the saving.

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
    // The folder this build's files go in.
    const std::filesystem::path& directory() const { return m_directory; }

  private:
    std::optional<RgbaImage> read(const std::filesystem::path& file, int size) const;
    void write(const std::filesystem::path& file, const RgbaImage& image) const;
    void dropOtherBuilds();

    std::filesystem::path m_root;
    std::filesystem::path m_directory;
    bool m_pruned = false;
    std::string m_build;  // what identifies this game binary
};

}  // namespace render
