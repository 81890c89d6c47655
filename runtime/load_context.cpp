#include "runtime/load_context.hpp"

#include "engine/file_reading.hpp"

namespace runtime::loading {

bool insideContent(const std::string& include) {
    return include.find("..") == std::string::npos && !std::filesystem::path(include).is_absolute();
}

LoadedJson loadJson(const std::filesystem::path& path) {
    LoadedJson loaded;
    loaded.file = engine::readTextFile(path, {kMaxFileBytes});
    if (loaded.file) {
        loaded.parsed = engine::parseJson(loaded.file.text, {kMaxJsonDepth, true});
        loaded.file.text = std::string();
    }
    return loaded;
}

std::optional<json> acceptJson(LoadContext& ctx, LoadedJson loaded, const std::string& shownName) {
    const engine::FileText& file = loaded.file;
    if (!file) {
        ctx.problem(shownName, "",
                    file.status == engine::FileText::Status::Missing
                        ? "cannot read the file (it does not exist)"
                        : file.error);
        return std::nullopt;
    }
    engine::ParsedJson& parsed = loaded.parsed;
    if (!parsed) {
        ctx.problem(shownName, parsed.pointer, parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

std::optional<json> readJson(LoadContext& ctx, const std::filesystem::path& path,
                             const std::string& shownName) {
    return acceptJson(ctx, loadJson(path), shownName);
}

}  // namespace runtime::loading
