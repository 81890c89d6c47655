#pragma once
// One texture on disk: a 12-byte header ("WCTX", then width and height as little-endian 32-bit
// integers) and the pixels, 4 bytes each (RGBA), rows top to bottom. A file holds nothing
// else, so its size tells a truncated or padded one; what the pixels must sum to is kept in the
// textures folder's manifest (TextureManifest).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "render/scene/texture_synth.hpp"

namespace render {

class TextureFile {
  public:
    static constexpr size_t kHeaderBytes = 12;

    // Reads a `width` × `height` texture through the game's reading rule (regular files only,
    // no waiting on a FIFO, nothing larger than such a texture). A link, a missing file, one of
    // another size or with another header is refused with `error` saying why.
    static std::optional<RgbaImage> read(const std::filesystem::path& file, int width, int height,
                                         std::string& error);
    // Written beside its name and renamed over it; false when it could not be written.
    static bool write(const std::filesystem::path& file, const RgbaImage& image);

    // A fast 64-bit sum of the pixels that a flipped bit or a moved block changes.
    static uint64_t checksum(const RgbaImage& image);
};

}  // namespace render
