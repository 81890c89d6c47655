/*
 * Saves synthesised textures as files and reads them back on later runs. material() builds the
 * path from the build's folder and keyOf(), tries read(), and on a miss synthesises, prunes old
 * folders once and calls write(). Read and write failures are not reported: the caller gets a
 * picture either way.
 */
#include "render/texture_disk_cache.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace render {

namespace {

constexpr char kMagic[4] = {'W', 'C', 'T', 'X'};

// Xors in each byte, then multiplies, letting the 64-bit product wrap. Taking the bytes as
// unsigned keeps the result the same whether char is signed or not. Changing either constant
// renames every folder and file.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// The running binary's size and modification time: a rebuild changes them.
std::string buildIdentity() {
    std::error_code ec;
    // A Linux link to the running binary. Where it cannot be read the identity is a fixed word, so
    // the folder name is then fixed too.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "unknown";
    }
    auto size = std::filesystem::file_size(exe, ec);
    auto stamp = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
    std::ostringstream out;
    out << exe.string() << '|' << size << '|' << stamp;
    return out.str();
}

void appendColor(std::ostringstream& out, const engine::Color& c) {
    out << c.r << ',' << c.g << ',' << c.b << ',' << c.a << '|';
}

}  // namespace

TextureDiskCache::TextureDiskCache(std::filesystem::path directory)
    : m_root(std::move(directory)), m_build(buildIdentity()) {
    // An empty root leaves m_directory empty, which material() takes as caching switched off.
    if (!m_root.empty()) {
        std::ostringstream hex;
        hex << std::hex << fnv1a(m_build);
        m_directory = m_root / hex.str();
    }
}

// Only the running build's folder is kept: each rebuild would otherwise leave a full set.
void TextureDiskCache::dropOtherBuilds() {
    // Set before the loop, so a failed removal is not tried again by this object.
    m_pruned = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_root, ec)) {
        // Loose files stay, but any other folder goes with all its contents, so the root must be
        // used for this cache alone.
        if (entry.path() != m_directory && entry.is_directory(ec)) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

std::string TextureDiskCache::keyOf(const MaterialDef& def, int size) const {
    std::ostringstream out;
    // Nine significant digits tell any two floats apart, so even the smallest colour change gives
    // a new key.
    out.precision(9);
    out << def.name << '|' << static_cast<int>(def.texture) << '|' << size << '|';
    appendColor(out, def.color);
    appendColor(out, def.color2);
    std::ostringstream hex;
    hex << std::hex << fnv1a(out.str());
    return hex.str();
}

RgbaImage TextureDiskCache::material(const MaterialDef& def, int size) {
    if (m_directory.empty()) {
        return TextureSynth::generate(def, size);
    }
    std::filesystem::path file = m_directory / (keyOf(def, size) + ".tex");
    if (std::optional<RgbaImage> kept = read(file, size)) {
        return std::move(*kept);
    }
    RgbaImage made = TextureSynth::generate(def, size);
    // Reached only on a miss: a run that finds all its textures on disk deletes nothing.
    if (!m_pruned) {
        dropOtherBuilds();
    }
    write(file, made);
    return made;
}

std::optional<RgbaImage> TextureDiskCache::read(const std::filesystem::path& file, int size) const {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    int32_t dims[2] = {};
    // The stored size must match before any pixels are read, so a damaged header cannot decide how
    // much memory is taken.
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !in.read(reinterpret_cast<char*>(dims), sizeof dims) || dims[0] != size ||
        dims[1] != size) {
        return std::nullopt;
    }
    RgbaImage image(size, size);
    // The length must be exact: at size 256 that is 262144 pixel bytes after the 12-byte header,
    // and one byte more or less rejects the file.
    if (!in.read(reinterpret_cast<char*>(image.pixels.data()),
                 static_cast<std::streamsize>(image.pixels.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    return image;
}

// Written beside its final name and renamed over it, so a reader never sees half a file.
void TextureDiskCache::write(const std::filesystem::path& file, const RgbaImage& image) const {
    std::error_code ec;
    std::filesystem::create_directories(m_directory, ec);
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        int32_t dims[2] = {image.width, image.height};
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(dims), sizeof dims);
        out.write(reinterpret_cast<const char*>(image.pixels.data()),
                  static_cast<std::streamsize>(image.pixels.size()));
        // Flushing brings out a late write error, such as a full disk, before the rename can put a
        // short file in place.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
    }
}

}  // namespace render
