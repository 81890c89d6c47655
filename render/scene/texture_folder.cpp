/*
 * Serves a texture from the build's folder when its manifest entry and file pass every check, and
 * otherwise runs the recipe. The manifest is read on the first lookup and kept, even when reading
 * it failed. Checks run from cheap to costly: name, entry, source hash, size, file, then checksum.
 * Problems go through one reporting method, which picks the log and drops repeats.
 */
#include "render/scene/texture_folder.hpp"

#include <iostream>

#include "engine/services/file_reading.hpp"
#include "render/scene/texture_file.hpp"

namespace render {

namespace {

// One pointer per thread, so a ReportTo on one thread does not redirect the lines of another.
thread_local engine::Log* t_reportLog = nullptr;

constexpr const char* kMadeInstead = "; the texture is made in memory instead";
// A manifest of a few hundred lines is a few tens of kilobytes.
constexpr size_t kManifestMaxBytes = 1u << 20;
// Bounds what a manifest entry can make the reader allocate: 4096 × 4096 × 4 bytes is 64 MiB.
constexpr int kLargestSide = 4096;

}  // namespace

TextureFolder::ReportTo::ReportTo(engine::Log& log) : m_outer(t_reportLog) {
    t_reportLog = &log;
}

// Puts back the log that was current before, so nested instances must end in reverse order of
// their creation, as scoped variables do.
TextureFolder::ReportTo::~ReportTo() {
    t_reportLog = m_outer;
}

TextureFolder::TextureFolder(std::filesystem::path directory, engine::Log* log)
    : m_directory(std::move(directory)), m_log(log) {}

void TextureFolder::report(const std::string& name, bool isError, const std::string& text) {
    // The first report under a name wins: a later one is dropped even if its text differs or it is
    // an error. Manifest-wide failures use the empty name, malformed lines their own text.
    if (!m_reported.insert(name).second) {
        return;
    }
    engine::Log* log = m_log != nullptr ? m_log : t_reportLog;
    if (log == nullptr) {
        std::cerr << (isError ? "error: " : "") << text << '\n';
    } else if (isError) {
        log->error(text);
    } else {
        log->info(text);
    }
}

void TextureFolder::readManifest() {
    // Filled before the read so that a failure leaves an empty manifest, not an unset one;
    // entryFor then neither retries the file nor dereferences nothing.
    m_manifest.emplace();
    std::filesystem::path file = m_directory / TextureManifest::kFileName;
    engine::FileText text = engine::readTextFile(file, {kManifestMaxBytes});
    if (text.status == engine::FileText::Status::Missing) {
        // A build without its textures (fixture content, an odd set-up) still draws.
        report("", false, file.string() + ": " + text.error + "; textures are made in memory");
        return;
    }
    if (!text) {
        report("", true, file.string() + ": " + text.error + "; textures are made in memory");
        return;
    }
    std::vector<std::string> problems;
    *m_manifest = TextureManifest::parse(text.text, file.string(), problems);
    for (const std::string& problem : problems) {
        report(problem, true, problem);
    }
}

const TextureManifest::Entry* TextureFolder::entryFor(const std::string& name) {
    if (!m_manifest) {
        readManifest();
    }
    return m_manifest->find(name);
}

std::optional<RgbaImage> TextureFolder::load(const TextureRecipe& recipe) {
    // The name becomes part of a path, so one that is not plain is turned down before any path is
    // built, without a report.
    if (m_directory.empty() || !TextureManifest::plainName(recipe.name)) {
        return std::nullopt;
    }
    const TextureManifest::Entry* entry = entryFor(recipe.name);
    std::string shown = fileOf(m_directory, recipe.name).string();
    if (entry == nullptr) {
        // With an empty manifest a line for each texture would add nothing to what readManifest
        // reported.
        if (m_manifest->size() > 0) {
            report(recipe.name, false, shown + ": not in the manifest" + kMadeInstead);
        }
        return std::nullopt;
    }
    // A stale file is expected after a material changes, so it is logged as information; a wrong
    // size or damaged pixels count as errors.
    if (entry->source != recipe.source) {
        report(recipe.name, false,
               shown + ": made from another look than the content's" + kMadeInstead);
        return std::nullopt;
    }
    // A recipe of width 0 does not know its size, so the entry's is taken up to the limit;
    // otherwise both sides must match exactly.
    bool sized = recipe.width == 0 ? entry->width <= kLargestSide && entry->height <= kLargestSide
                                   : entry->width == recipe.width && entry->height == recipe.height;
    if (!sized) {
        report(recipe.name, true,
               shown + ": the manifest gives " + std::to_string(entry->width) + "×" +
                   std::to_string(entry->height) + " pixels, expected " +
                   std::to_string(recipe.width) + "×" + std::to_string(recipe.height) +
                   kMadeInstead);
        return std::nullopt;
    }
    std::string error;
    std::optional<RgbaImage> image =
        TextureFile::read(fileOf(m_directory, recipe.name), entry->width, entry->height, error);
    if (!image) {
        report(recipe.name, true, shown + ": " + error + kMadeInstead);
        return std::nullopt;
    }
    if (TextureFile::checksum(*image) != entry->checksum) {
        report(recipe.name, true,
               shown + ": the pixels do not match the manifest's checksum" + kMadeInstead);
        return std::nullopt;
    }
    return image;
}

RgbaImage TextureFolder::get(const TextureRecipe& recipe) {
    if (std::optional<RgbaImage> image = load(recipe)) {
        return std::move(*image);
    }
    return recipe.make();
}

}  // namespace render
