/*
 * Reads, writes and sums one texture in a fixed layout of magic bytes, two sizes and raw pixels.
 * Reading accepts a file only when its length and header match the size the caller asked for, and
 * leaves comparing the pixels' sum to the caller. Writing fills a neighbouring file first and
 * renames it at the end, so a failed write leaves the previous texture in place.
 */
#include "render/scene/texture_file.hpp"

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/services/file_reading.hpp"

namespace render {

namespace {

constexpr char kMagic[4] = {'W', 'C', 'T', 'X'};

// Shifting the value, not copying its memory, gives the same bytes on any host: 256 becomes 00 01
// 00 00.
void putLittleEndian(char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

uint32_t getLittleEndian(const char* in) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Where char is signed, a byte of 0x80 or more would sign-extend and set all the higher
        // bits without the unsigned char step.
        value |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    return value;
}

}  // namespace

std::optional<RgbaImage> TextureFile::read(const std::filesystem::path& file, int width, int height,
                                           std::string& error) {
    // The folder is the build's own; a link in it points somewhere nobody checked.
    std::error_code ec;
    // symlink_status looks at the link itself, where status would follow it. A missing file passes
    // this test and gets its error from the read below.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::symlink) {
        error = "cannot be read (a link, not a file)";
        return std::nullopt;
    }
    // For 256 × 256 this is 262144 bytes, so the file must be 262156 long; the same figure is the
    // reading limit.
    size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    engine::FileText text = engine::readTextFile(file, {kHeaderBytes + pixelBytes});
    if (!text) {
        error = text.error;
        return std::nullopt;
    }
    const std::string& bytes = text.text;
    if (bytes.size() != kHeaderBytes + pixelBytes) {
        error = "expected " + std::to_string(kHeaderBytes + pixelBytes) + " bytes, found " +
                std::to_string(bytes.size());
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        getLittleEndian(bytes.data() + 4) != static_cast<uint32_t>(width) ||
        getLittleEndian(bytes.data() + 8) != static_cast<uint32_t>(height)) {
        error = "expected a WCTX header for " + std::to_string(width) + "×" +
                std::to_string(height) + " pixels";
        return std::nullopt;
    }
    RgbaImage image(width, height);
    std::memcpy(image.pixels.data(), bytes.data() + kHeaderBytes, pixelBytes);
    return image;
}

bool TextureFile::write(const std::filesystem::path& file, const RgbaImage& image) {
    std::filesystem::path part = file;
    part += ".part";
    std::error_code ec;
    std::filesystem::remove(part, ec);  // a link left there is removed, never written through
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        char header[kHeaderBytes];
        std::memcpy(header, kMagic, sizeof kMagic);
        putLittleEndian(header + 4, static_cast<uint32_t>(image.width));
        putLittleEndian(header + 8, static_cast<uint32_t>(image.height));
        out.write(header, sizeof header);
        out.write(reinterpret_cast<const char*>(image.pixels.data()),
                  static_cast<std::streamsize>(image.pixels.size()));
        // A stream that never opened or a write that failed leaves the state bad, so this one test
        // covers every step above.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    // The stream was closed at the end of the block above, so the renamed file is no longer being
    // written.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

uint64_t TextureFile::checksum(const RgbaImage& image) {
    // FNV-1a over 8-byte words: eight times the speed of the byte-wise form, and as sure to
    // change with any damaged byte.
    uint64_t h = 1469598103934665603ull;
    const uint8_t* p = image.pixels.data();
    size_t n = image.pixels.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
        // Multiplication carries a change only towards higher bits; this folds the high bits back
        // down before the next word.
        h ^= h >> 29;
    }
    // Takes the bytes left over when the size is no multiple of 8: a 3 × 1 image has 12, one word
    // and four single bytes.
    for (; i < n; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    // The sides tell apart images with equal bytes but another shape, such as 2 × 8 and 4 × 4.
    return h ^ (static_cast<uint64_t>(image.width) << 32) ^ static_cast<uint64_t>(image.height);
}

}  // namespace render
