// Procedural textures kept on disk: a second start reads back exactly what the first made, a
// change to what a texture is made from names a new file, and a damaged file is made afresh.

#include <gtest/gtest.h>

#include <fstream>

#include "render/texture_disk_cache.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

render::MaterialDef grass() {
    render::MaterialDef def;
    def.name = "grass";
    def.texture = render::TextureKind::Grass;
    def.color = {0.33f, 0.55f, 0.22f, 1};
    return def;
}

TEST(TextureDiskCache, ASecondStartReadsBackWhatTheFirstMade) {
    fs::path dir = testing_support::freshDirectory("texcache");
    render::MaterialDef def = grass();
    render::RgbaImage made = render::TextureDiskCache(dir).material(def, 64);
    render::TextureDiskCache reader(dir);
    fs::path file = reader.directory() / (reader.keyOf(def, 64) + ".tex");
    ASSERT_TRUE(fs::exists(file));

    // Overwritten with a different picture of the right shape: what is read is the file.
    render::RgbaImage marked = made;
    marked.pixels[0] ^= 0xff;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        int32_t dims[2] = {64, 64};
        out.write("WCTX", 4);
        out.write(reinterpret_cast<const char*>(dims), sizeof dims);
        out.write(reinterpret_cast<const char*>(marked.pixels.data()),
                  static_cast<std::streamsize>(marked.pixels.size()));
    }
    EXPECT_EQ(render::TextureDiskCache(dir).material(def, 64).pixels, marked.pixels);

    // Cut short, it is made again and written whole.
    fs::resize_file(file, 100);
    EXPECT_EQ(render::TextureDiskCache(dir).material(def, 64).pixels, made.pixels);
    EXPECT_EQ(fs::file_size(file), 12 + made.pixels.size());
    fs::remove_all(dir);
}

TEST(TextureDiskCache, AnotherBuildsFolderIsRemovedWhenThisOneWrites) {
    fs::path dir = testing_support::freshDirectory("texcache-builds");
    fs::create_directories(dir / "0123abcd");
    std::ofstream(dir / "0123abcd" / "old.tex") << "stale";
    render::TextureDiskCache cache(dir);
    cache.material(grass(), 16);
    EXPECT_FALSE(fs::exists(dir / "0123abcd"));
    EXPECT_TRUE(fs::exists(cache.directory() / (cache.keyOf(grass(), 16) + ".tex")));
    fs::remove_all(dir);
}

TEST(TextureDiskCache, WhatATextureIsMadeFromNamesItsFile) {
    render::TextureDiskCache cache("unused");
    const render::MaterialDef base = grass();
    std::string key = cache.keyOf(base, 256);
    EXPECT_EQ(cache.keyOf(grass(), 256), key);
    EXPECT_NE(cache.keyOf(base, 128), key) << "size";
    render::MaterialDef other = base;
    other.color.g = 0.56f;
    EXPECT_NE(cache.keyOf(other, 256), key) << "colour";
    other = base;
    other.color2 = {0.2f, 0.1f, 0.1f, 1};
    EXPECT_NE(cache.keyOf(other, 256), key) << "second colour";
    other = base;
    other.texture = render::TextureKind::Dirt;
    EXPECT_NE(cache.keyOf(other, 256), key) << "texture kind";
}

TEST(TextureDiskCache, AnUnwritableDirectoryOnlyCostsTheSaving) {
    fs::path dir = testing_support::freshDirectory("texcache-ro");
    std::ofstream(dir / "file") << "x";
    render::TextureDiskCache cache(dir / "file" / "textures");
    EXPECT_EQ(cache.material(grass(), 32).pixels,
              render::TextureSynth::generate(grass(), 32).pixels);
    fs::remove_all(dir);
}

}  // namespace
