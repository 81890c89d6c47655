#include "runtime/load_context.hpp"

#include <cmath>
#include <limits>

#include "engine/file_reading.hpp"

namespace runtime::loading {

std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "the string " + engine::quotedExcerpt(value.get_ref<const std::string&>());
        case json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case json::value_t::object:
            return "an object";
        default:
            return "the number " + value.dump();
    }
}

bool isFloat(const json& value) {
    if (!value.is_number()) {
        return false;
    }
    double v = value.get<double>();
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

std::string escapePointerToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return out;
}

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
