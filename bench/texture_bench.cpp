// A material texture read from the build's textures folder (reading rule, header and size
// checks, pixel checksum) against the same texture synthesised, as start-up did before the
// build wrote them. No GL: the upload costs the same either way.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>

#include "render/scene/texture_file.hpp"
#include "render/scene/texture_folder.hpp"
#include "render/scene/texture_recipes.hpp"

namespace {

render::MaterialDef materialOf(render::TextureKind kind) {
    render::MaterialDef def;
    def.name = kind == render::TextureKind::Grass ? "grass" : "leopard_spots";
    def.texture = kind;
    def.color = kind == render::TextureKind::Grass ? engine::Color{0.33f, 0.55f, 0.22f, 1}
                                                   : engine::Color{0.85f, 0.65f, 0.3f, 1};
    return def;
}

// Writes the one texture into a scratch folder the way the build does, then reads it back.
void BM_TextureRead(benchmark::State& state) {
    auto kind = static_cast<render::TextureKind>(state.range(0));
    render::TextureRecipe recipe =
        render::TextureRecipes::material(materialOf(kind), render::TextureRecipes::kMaterialSize);
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("wildcargo-texture-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    render::RgbaImage made = recipe.make();
    render::TextureFile::write(render::TextureFolder::fileOf(dir, recipe.name), made);
    render::TextureManifest manifest;
    manifest.add(recipe.name,
                 {made.width, made.height, recipe.source, render::TextureFile::checksum(made)});
    std::ofstream(dir / render::TextureManifest::kFileName) << manifest.format();
    engine::Log log;
    for (auto _ : state) {
        render::TextureFolder folder(dir, &log);
        benchmark::DoNotOptimize(folder.load(recipe));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TextureRead)
    ->Arg(static_cast<int>(render::TextureKind::Grass))
    ->Arg(static_cast<int>(render::TextureKind::Spots))
    ->Unit(benchmark::kMicrosecond);

void BM_TextureSynthesis(benchmark::State& state) {
    auto kind = static_cast<render::TextureKind>(state.range(0));
    render::TextureRecipe recipe =
        render::TextureRecipes::material(materialOf(kind), render::TextureRecipes::kMaterialSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recipe.make());
    }
}
BENCHMARK(BM_TextureSynthesis)
    ->Arg(static_cast<int>(render::TextureKind::Grass))
    ->Arg(static_cast<int>(render::TextureKind::Spots))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
