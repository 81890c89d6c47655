// Writes every texture the game draws into a textures folder, ahead of the game: each material
// of content/materials.json that has a texture, at the size the renderer draws it at every
// quality level, the sky's clouds and the painted pictures; then the folder's manifest
// (render/scene/texture_manifest.hpp), last, so that the game reads a folder the writer finished.
//
//   build/wildcargo_textures CONTENT_DIR OUTPUT_DIR
//
// The build runs it whenever the writer or content/materials.json changes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/scene/material_library.hpp"
#include "render/scene/texture_file.hpp"
#include "render/scene/texture_folder.hpp"
#include "render/scene/texture_manifest.hpp"
#include "render/scene/texture_recipes.hpp"
#include "render/ui/ui_fonts.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<render::TextureRecipe> everyRecipe(const render::MaterialLibrary& materials) {
    std::vector<render::TextureRecipe> recipes;
    for (const auto& [name, def] : materials.all()) {
        if (render::TextureRecipes::textured(def)) {
            recipes.push_back(
                render::TextureRecipes::material(def, render::TextureRecipes::kMaterialSize));
        }
    }
    recipes.push_back(render::TextureRecipes::clouds());
    // The same font file as the game's view paints titles with.
    std::string font = std::string(render::UiFonts::kFontDir) + "/DejaVuSans-Bold.ttf";
    for (const std::string& name : render::TextureRecipes::pictureNames()) {
        recipes.push_back(*render::TextureRecipes::picture(name, font));
    }
    return recipes;
}

// Makes and writes each recipe on a few threads; false when a file could not be written.
bool writeAll(const std::vector<render::TextureRecipe>& recipes, const fs::path& dir,
              render::TextureManifest& manifest, size_t& bytes) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex done;
    auto work = [&] {
        for (size_t i = next++; i < recipes.size(); i = next++) {
            const render::TextureRecipe& recipe = recipes[i];
            if (!render::TextureManifest::plainName(recipe.name)) {
                std::fprintf(stderr, "wildcargo_textures: %s: not a plain file name; skipped\n",
                             recipe.name.c_str());
                continue;
            }
            render::RgbaImage image = recipe.make();
            if (!render::TextureFile::write(render::TextureFolder::fileOf(dir, recipe.name),
                                            image)) {
                std::fprintf(stderr, "wildcargo_textures: %s: could not be written\n",
                             render::TextureFolder::fileOf(dir, recipe.name).c_str());
                ok = false;
                continue;
            }
            std::lock_guard lock(done);
            manifest.add(recipe.name, {image.width, image.height, recipe.source,
                                       render::TextureFile::checksum(image)});
            bytes += image.pixels.size();
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back(work);
    }
    for (std::thread& t : pool) {
        t.join();
    }
    return ok;
}

bool writeManifest(const fs::path& dir, const render::TextureManifest& manifest) {
    fs::path file = dir / render::TextureManifest::kFileName;
    fs::path part = file;
    part += ".part";
    std::error_code ec;
    fs::remove(part, ec);
    {
        std::ofstream out(part, std::ios::trunc);
        out << manifest.format();
        if (!out.flush()) {
            return false;
        }
    }
    fs::rename(part, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wildcargo_textures CONTENT_DIR OUTPUT_DIR\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    fs::path content = argv[1], dir = argv[2];
    std::vector<std::string> problems;
    render::MaterialLibrary materials = render::MaterialLibrary::load(
        content / "materials.json", "content/materials.json", problems);
    for (const std::string& p : problems) {
        std::fprintf(stderr, "wildcargo_textures: %s\n", p.c_str());
    }
    if (!problems.empty()) {
        return 1;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Until the new manifest is in place the folder lists nothing, so a run cut short leaves
    // textures that are made in memory rather than ones half replaced.
    fs::remove(dir / render::TextureManifest::kFileName, ec);
    std::vector<render::TextureRecipe> recipes = everyRecipe(materials);
    render::TextureManifest manifest;
    size_t bytes = 0;
    if (!writeAll(recipes, dir, manifest, bytes) || !writeManifest(dir, manifest)) {
        return 1;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wildcargo_textures: %zu textures, %.1f MB in %s (%.2f s)\n", manifest.size(),
                static_cast<double>(bytes) / 1e6, dir.c_str(), seconds);
    return 0;
}
