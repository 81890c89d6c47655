// The textures folder the build writes: what it holds loads and is what synthesis makes; a
// damaged, short, stale, missing, FIFO or linked file is logged once and made in memory, and
// nothing is written; a window run keeps nothing in the data directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "render/scene/material_library.hpp"
#include "render/scene/texture_file.hpp"
#include "render/scene/texture_folder.hpp"
#include "render/scene/texture_manifest.hpp"
#include "render/scene/texture_recipes.hpp"
#include "render/ui/ui_fonts.hpp"
#include "support/window_shot.hpp"

namespace {

namespace fs = std::filesystem;

// The one look that SmallFolder and the source test share. Each call builds a fresh definition
// from the same values, so two recipes made from two calls must agree on their source.
render::MaterialDef grass() {
    render::MaterialDef def;
    def.name = "grass";
    def.texture = render::TextureKind::Grass;
    def.color = {0.33f, 0.55f, 0.22f, 1};
    return def;
}

// A log kept in a file of its own, read back as lines.
class LogFile {
  public:
    // Echo is turned off before the file is opened. The path is a scratch file, which the log
    // writes and lines() later reads.
    LogFile() : m_path(testing_support::scratchFile("log.txt")) {
        log.setEcho(false);
        log.openFile(m_path.string());
    }
    // Reads the file from the start on each call while the log is still open, so a test sees what
    // has reached the file so far. A file that cannot be opened gives no lines.
    std::vector<std::string> lines() const {
        std::ifstream in(m_path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    // Public because the tests pass its address to a TextureFolder. They declare the LogFile
    // first, so the log is destroyed after the folder that points to it.
    engine::Log log;

  private:
    fs::path m_path;
};

// Every entry of a folder with its size and time, links not followed.
std::map<std::string, std::string> listing(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // lstat describes the entry itself: a planted link shows up as a link and not as its
        // target, and a FIFO is looked at without being opened.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        // st_mode carries the file type as well as the permissions, so replacing a link or FIFO
        // with a regular file changes the text. Only direct entries are listed; a subdirectory is
        // covered through its own modification time, which moves when a name inside it is created,
        // removed or renamed.
        out[entry.path().filename().string()] =
            std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
            std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    }
    return out;
}

// The path is fixed at compile time, and the build must have filled that folder before this test
// runs.
const fs::path kBuilt = WILDCARGO_TEXTURES_DIR;

TEST(TextureFolder, WhatTheBuildWroteLoadsAndIsWhatSynthesisMakes) {
    std::vector<std::string> problems;
    auto materials = render::MaterialLibrary::load(
        fs::path(WILDCARGO_SOURCE_DIR) / "content" / "materials.json", "materials.json", problems);
    ASSERT_TRUE(problems.empty());
    LogFile logs;
    render::TextureFolder folder(kBuilt, &logs.log);
    // Every textured material at the size the renderer asks for is there whole.
    for (const auto& [name, def] : materials.all()) {
        // Materials without a texture have no file to look for. EXPECT keeps the loop going, so
        // one run names every texture that fails to load.
        if (render::TextureRecipes::textured(def)) {
            EXPECT_TRUE(folder.load(render::TextureRecipes::material(def, 256))) << name;
        }
    }
    // And a few kinds are exactly what the game would make.
    for (const char* name : {"grass", "road", "water", "cow_patches", "leopard_spots", "wood"}) {
        // A name gone from the materials counts as a failure, but the remaining kinds are still
        // compared.
        if (!materials.contains(name)) {
            ADD_FAILURE() << name << " is not in the game's materials any more";
            continue;
        }
        render::TextureRecipe recipe = render::TextureRecipes::material(materials.find(name), 256);
        std::optional<render::RgbaImage> loaded = folder.load(recipe);
        ASSERT_TRUE(loaded) << name;
        // Loading proves only that the file agrees with its manifest; making the recipe again
        // proves that the stored pixels are those the present code produces.
        EXPECT_EQ(loaded->pixels, recipe.make().pixels) << name;
    }
    std::string font = std::string(render::UiFonts::kFontDir) + "/DejaVuSans-Bold.ttf";
    for (const render::TextureRecipe& recipe :
         {render::TextureRecipes::clouds(), *render::TextureRecipes::picture("logo", font),
          *render::TextureRecipes::picture("level3", font)}) {
        std::optional<render::RgbaImage> loaded = folder.load(recipe);
        ASSERT_TRUE(loaded) << recipe.name;
        render::RgbaImage made = recipe.make();
        EXPECT_EQ(loaded->width, made.width) << recipe.name;
        EXPECT_EQ(loaded->pixels, made.pixels) << recipe.name;
    }
    EXPECT_EQ(logs.log.errorCount(), 0);
    // The error count alone would let a milder message through, so the log must also have no lines
    // at all.
    EXPECT_TRUE(logs.lines().empty());
}

// A folder holding one 16-pixel grass texture, as the build writes it.
struct SmallFolder {
    // The member order matters: dir is built from root, made from recipe, and file from both dir
    // and recipe, and members are initialised in the order they are declared.
    fs::path root = testing_support::freshDirectory("textures");
    fs::path dir = root / "textures";
    render::TextureRecipe recipe = render::TextureRecipes::material(grass(), 16);
    render::RgbaImage made = recipe.make();
    fs::path file = render::TextureFolder::fileOf(dir, recipe.name);

    SmallFolder() {
        fs::create_directories(dir);
        EXPECT_TRUE(render::TextureFile::write(file, made));
        render::TextureManifest manifest;
        // The entry repeats the size, source and checksum of the picture just written, so the
        // untouched folder is consistent and each case below breaks one thing in it.
        manifest.add(recipe.name, {16, 16, recipe.source, render::TextureFile::checksum(made)});
        // The temporary stream closes at the end of the statement, so the manifest is complete on
        // disk before a reader is constructed.
        std::ofstream(dir / render::TextureManifest::kFileName) << manifest.format();
    }
    ~SmallFolder() { fs::remove_all(root); }
};

TEST(TextureFolder, ABadFileIsLoggedOnceAndMadeInMemoryWithNothingWritten) {
    struct Case {
        const char* what;
        std::function<void(SmallFolder&)> plant;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"damaged pixels",
         [](SmallFolder& f) {
             // Opening for both reading and writing keeps the contents; opening for output alone
             // would empty the file and turn this into a truncation case.
             std::fstream io(f.file, std::ios::in | std::ios::out | std::ios::binary);
             // A 16 by 16 RGBA picture has 16 * 16 * 4 = 1024 bytes, so offset 500 past the header
             // lands in the pixels. The file keeps its length and header, which leaves the
             // checksum to notice the change.
             io.seekp(static_cast<std::streamoff>(render::TextureFile::kHeaderBytes + 500));
             io.put('\x7f');
         },
         "error: .*checksum"},
        {"truncated", [](SmallFolder& f) { fs::resize_file(f.file, 100); }, "error: .*found 100"},
        {"a FIFO",
         [](SmallFolder& f) {
             // mkfifo fails on an existing name, so the file goes first. Nobody writes to this
             // FIFO, so a reader that simply opened it would wait forever.
             fs::remove(f.file);
             ASSERT_EQ(::mkfifo(f.file.c_str(), 0644), 0);
         },
         "error: .*not a regular file"},
        {"a link to a whole copy",
         [](SmallFolder& f) {
             // The copy holds the right bytes, so the refusal can only come from the name being a
             // link.
             fs::copy_file(f.file, f.root / "elsewhere.tex");
             fs::remove(f.file);
             fs::create_symlink(f.root / "elsewhere.tex", f.file);
         },
         "error: .*a link"},
        {"missing", [](SmallFolder& f) { fs::remove(f.file); }, "error: .*does not exist"},
        {"made from another look",
         [](SmallFolder& f) {
             render::TextureManifest manifest;
             // Only the source differs from the real entry, by one. The expected text has no
             // "error:" in it, so this case does not fix the level at which a stale texture is
             // logged.
             manifest.add(f.recipe.name, {16, 16, f.recipe.source + 1, 0});
             std::ofstream(f.dir / render::TextureManifest::kFileName) << manifest.format();
         },
         "another look"},
        {"a manifest line that does not read",
         [](SmallFolder& f) {
             std::ofstream(f.dir / render::TextureManifest::kFileName) << "material.grass.16 16\n";
         },
         "error: .*manifest.txt:1: expected NAME WIDTH HEIGHT SOURCE CHECKSUM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFolder folder;
        c.plant(folder);
        // Taken after the damage is planted, so that the comparison at the end sees only what the
        // reader did.
        auto before = listing(folder.root);
        LogFile logs;
        render::TextureFolder reader(folder.dir, &logs.log);
        EXPECT_EQ(reader.get(folder.recipe).pixels, folder.made.pixels);
        // The second request must return the same picture without adding a line; the count below
        // covers both calls.
        EXPECT_EQ(reader.get(folder.recipe).pixels, folder.made.pixels);
        std::vector<std::string> lines = logs.lines();
        // ASSERT stops here on a wrong count, since the next line reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(std::regex_search(lines[0], std::regex(c.logged))) << lines[0];
        EXPECT_EQ(listing(folder.root), before);
    }
}

TEST(TextureFolder, WithoutAFolderEverythingIsMadeInMemory) {
    SmallFolder folder;
    LogFile logs;
    // No folder configured: silently.
    EXPECT_EQ(render::TextureFolder({}, &logs.log).get(folder.recipe).pixels, folder.made.pixels);
    EXPECT_TRUE(logs.lines().empty());
    // A folder without its manifest: one line, whatever is asked for.
    render::TextureFolder bare(folder.root, &logs.log);
    // The manifest lies in root/textures, so root itself is a folder that exists but has none.
    EXPECT_EQ(bare.get(folder.recipe).pixels, folder.made.pixels);
    // A different recipe is asked for on purpose: the complaint belongs to the folder, so a second
    // texture must not repeat it.
    EXPECT_EQ(bare.get(render::TextureRecipes::clouds()).width, 256);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("manifest.txt: does not exist"), std::string::npos);
    // A folder without a manifest is reported below error level, unlike a listed texture whose
    // file is gone.
    EXPECT_EQ(logs.log.errorCount(), 0);
}

TEST(TextureFolder, WhatATextureIsMadeFromChangesItsSource) {
    const render::MaterialDef base = grass();
    uint64_t source = render::TextureRecipes::material(base, 256).source;
    EXPECT_EQ(render::TextureRecipes::material(grass(), 256).source, source);
    EXPECT_NE(render::TextureRecipes::material(base, 128).source, source) << "size";
    // Each variation starts again from base, so exactly one property differs and an unchanged
    // source points to that property.
    render::MaterialDef other = base;
    other.color.g = 0.56f;
    EXPECT_NE(render::TextureRecipes::material(other, 256).source, source) << "colour";
    other = base;
    other.color2 = {0.2f, 0.1f, 0.1f, 1};
    EXPECT_NE(render::TextureRecipes::material(other, 256).source, source) << "second colour";
    other = base;
    other.texture = render::TextureKind::Dirt;
    EXPECT_NE(render::TextureRecipes::material(other, 256).source, source) << "texture kind";
}

// A window run in `dir` to the first gameplay frame; nothing when it ran headless.
std::optional<testing_support::WindowShot> windowRun(const fs::path& dir) {
    // Level 0 with "--until 0" ends the run at once, and the setup places the run's files under
    // dir.
    testing_support::WindowShot run = testing_support::takeWindowShot(
        "--scene GamePlayed --level 0 --until 0", testing_support::ShotSetup().in(dir));
    if (run.headless()) {
        return std::nullopt;
    }
    return run;
}

// The window draws from the build's folder without a line about it and keeps nothing in the
// data directory.
TEST(TextureFolder, AWindowRunLeavesTheDataDirectoryWithoutACache) {
    fs::path dir = testing_support::freshDirectory("no-cache");
    std::optional<testing_support::WindowShot> run = windowRun(dir);
    if (!run) {
        // GTEST_SKIP returns from the test, so the directory has to be removed before it.
        fs::remove_all(dir);
        GTEST_SKIP() << "no OpenGL ES 3 window here";
    }
    EXPECT_EQ(run->status, 0) << run->output;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_EQ(run->output.find("made in memory"), std::string::npos) << run->output;
    // Shows that the run did use this data directory; without that, the missing cache folder would
    // prove nothing.
    EXPECT_TRUE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / "data" / "cache"));
    fs::remove_all(dir);
}

// What earlier builds kept in the data directory is left alone, a link there too.
TEST(TextureFolder, AnOldCacheFolderIsIgnored) {
    fs::path dir = testing_support::freshDirectory("old-cache");
    fs::path cache = dir / "data" / "cache";
    fs::create_directories(cache);
    fs::create_directories(dir / "elsewhere" / "keep");
    // The link sits where a texture cache would be and leads to a folder with one marker in it, so
    // writing or deleting through the link would show up in elsewhere.
    fs::create_directory_symlink(dir / "elsewhere", cache / "textures");
    std::optional<testing_support::WindowShot> run = windowRun(dir);
    if (!run) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no OpenGL ES 3 window here";
    }
    EXPECT_EQ(run->status, 0) << run->output;
    EXPECT_TRUE(fs::is_symlink(cache / "textures"));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "keep"));
    // One entry on each side means that nothing was added beside the link or behind it.
    EXPECT_EQ(listing(cache).size(), 1u);
    EXPECT_EQ(listing(dir / "elsewhere").size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
