/*
 * Reads JSON files in two halves and writes definitions back as one tree. loadJson() needs no
 * LoadContext and carries failures in its result, so it can run ahead of the builder; acceptJson()
 * later turns that result into a document or a recorded problem. DefinitionEcho gathers members
 * per object during the load, and tree() joins them along the live hierarchy.
 */
#include "runtime/load_context.hpp"

#include "engine/services/file_reading.hpp"

namespace runtime::loading {

bool insideContent(const std::string& include) {
    // A plain text search, so a name like "tree..json" is refused too.
    return include.find("..") == std::string::npos && !std::filesystem::path(include).is_absolute();
}

LoadedJson loadJson(const std::filesystem::path& path) {
    LoadedJson loaded;
    loaded.file = engine::readTextFile(path, {kMaxFileBytes});
    if (loaded.file) {
        loaded.parsed = engine::parseJson(loaded.file.text, {kMaxJsonDepth, true});
        // Assigning a new string frees the buffer, which clear() may keep; the file's status stays
        // for acceptJson() to test.
        loaded.file.text = std::string();
    }
    return loaded;
}

std::optional<json> acceptJson(LoadContext& ctx, LoadedJson loaded, const std::string& shownName) {
    const engine::FileText& file = loaded.file;
    engine::throwIfOutOfResources(file, shownName);
    // Comes before the parse result, which is filled in only after a successful read.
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

void DefinitionEcho::record(const engine::Object& obj, const json& def) {
    json& out = members[&obj];
    if (!out.is_object()) {
        out = json::object();
    }
    for (const char* key : {"tag", "active", "position", "rotation", "scale"}) {
        // Absent keys are skipped, so a tag from an included file survives an including entry that
        // names none.
        if (auto it = def.find(key); it != def.end()) {
            out[key] = *it;
        }
    }
}

void DefinitionEcho::addPart(const engine::Object& obj, const json& part) {
    // A first part finds null here, which push_back turns into a list.
    json& parts = members[&obj]["parts"];
    parts.push_back(part);
}

json DefinitionEcho::tree(const engine::Object& obj) const {
    json out = json::object();
    if (auto it = members.find(&obj); it != members.end()) {
        out = it->second;
    }
    // Taken from the live object, as record() does not store names.
    out["name"] = obj.name();
    if (!out.contains("parts")) {
        out["parts"] = json::array();
    }
    json& children = out["children"] = json::array();
    for (const auto& child : obj.children()) {
        children.push_back(tree(*child));
    }
    return out;
}

}  // namespace runtime::loading
