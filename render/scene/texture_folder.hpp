#pragma once
// The textures the build wrote (tools/textures/write_textures.cpp), read from their folder: a
// texture is taken from its file when the manifest lists it as made from what the game would
// make it from now, at the size asked for, and its pixels sum to the manifest's checksum.
// Anything else (no folder, a missing, short, damaged or stale file, a link or a FIFO in its
// place) is logged once a name and the texture is made in memory instead; nothing is ever
// written here.

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/services/log.hpp"
#include "render/scene/texture_manifest.hpp"
#include "render/scene/texture_recipes.hpp"

namespace render {

class TextureFolder {
  public:
    // `directory` empty: every texture is made in memory, silently. Without a `log` lines go to
    // the log of the innermost ReportTo on this thread (else to the terminal).
    explicit TextureFolder(std::filesystem::path directory, engine::Log* log = nullptr);

    // The recipe's texture from the folder, or made by the recipe.
    RgbaImage get(const TextureRecipe& recipe);
    // Only from the folder.
    std::optional<RgbaImage> load(const TextureRecipe& recipe);

    static std::filesystem::path fileOf(const std::filesystem::path& directory,
                                        const std::string& name) {
        return directory / (name + ".tex");
    }

    // While one is alive, folders without a log of their own report to `log` on this thread:
    // the renderer's texture cache reads during the frame its view draws.
    class ReportTo {
      public:
        explicit ReportTo(engine::Log& log);
        ~ReportTo();
        ReportTo(const ReportTo&) = delete;
        ReportTo& operator=(const ReportTo&) = delete;

      private:
        engine::Log* m_outer;
    };

  private:
    const TextureManifest::Entry* entryFor(const std::string& name);
    void readManifest();
    void report(const std::string& name, bool isError, const std::string& text);

    std::filesystem::path m_directory;
    engine::Log* m_log;
    std::optional<TextureManifest> m_manifest;
    std::set<std::string> m_reported;
};

}  // namespace render
