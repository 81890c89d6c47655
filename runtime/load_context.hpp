#pragma once
// What one scene load shares while it builds objects and binds fields: where problems go, the
// objects built so far, the registry and the content folder. Internal to the scene loader.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/services/file_reading.hpp"
#include "engine/services/json_reader.hpp"
#include "runtime/scene.hpp"

namespace runtime::loading {

using nlohmann::json;

constexpr size_t kMaxProblems = 20;
constexpr int kMaxIncludeDepth = 16;
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr int kMaxJsonDepth = 256;
// Objects one load may build, includes counted each time: the shipped scenes use a few
// thousand; an include fan-out far beyond that is refused instead of eating memory.
constexpr size_t kMaxObjects = 200000;
// Levels of objects under one root, across includes.
constexpr int kMaxObjectDepth = 128;

inline std::string describe(const json& value) {
    return engine::describeJson(value);
}
inline bool isFloat(const json& value) {
    return engine::isFloatNumber(value);
}
using engine::escapePointerToken;

class IncludePrefetch;

// What the definitions gave each object, in the order the loader applied them: an included
// file's members first, then the including entry's, which override or add to them. Kept only
// when a load is asked to write its expanded tree back (SceneLoader::echoDefinitions).
struct DefinitionEcho {
    std::unordered_map<const engine::Object*, json> members;

    // tag, active, position, rotation and scale as written; later ones replace earlier ones.
    void record(const engine::Object& obj, const json& def);
    void addPart(const engine::Object& obj, const json& part);
    // The object and its children as one definition with no includes left in it.
    json tree(const engine::Object& obj) const;
};

// An include names a file inside the content folder: no "..", not absolute.
bool insideContent(const std::string& include);

// Everything one load shares: where problems go, the objects built so far, the registry.
struct LoadContext {
    const engine::ClassRegistry& registry;
    const std::filesystem::path& contentDir;
    const std::set<std::string>& materials;
    const std::vector<std::shared_ptr<engine::Object>>& survivors;
    std::vector<std::shared_ptr<engine::Object>> roots;
    std::vector<std::string> problems;

    // A part's definition, bound once every object exists. It points into the documents this
    // load holds (the scene file and the include cache), which outlive the binding.
    struct PendingFields {
        engine::Part* part;
        const engine::ClassInfo* info;
        const json* fields;
        const std::string* file;
        std::string pointer;
    };
    std::vector<PendingFields> pending;
    std::vector<const std::string*> includeStack;
    // Each included file is read and parsed once per load, however often it is included.
    struct IncludedFile {
        std::string shown;  // its name in messages: "content/prefabs/tree.json"
        std::optional<json> document;
    };
    std::map<std::string, IncludedFile, std::less<>> includeCache;

    size_t objectCount = 0;
    int objectDepth = 0;
    // Included files already being read, if any.
    IncludePrefetch* prefetch = nullptr;
    // Part kinds this run builds nowhere (the ads services under --no-ads).
    const std::set<std::string>* leftOutKinds = nullptr;
    // Where the definitions are echoed, if anywhere.
    DefinitionEcho* echo = nullptr;

    // Each problem is one line: control bytes in keys and values are escaped, and a line built
    // from a huge key or pointer is cut.
    void problem(const std::string& file, const std::string& pointer, const std::string& what) {
        if (problems.size() < kMaxProblems) {
            std::string place = pointer.empty() ? "/" : pointer;
            if (place.size() > 200) {
                place = place.substr(0, 100) + "…" + place.substr(place.size() - 100);
            }
            problems.push_back(engine::oneLine(file, 200) + "#" + engine::oneLine(place, 300) +
                               ": " + engine::oneLine(what, 300));
        }
    }

    engine::Object* findObject(std::string_view path) const {
        engine::Object* found = findInRoots(roots, path);
        return found != nullptr ? found : findInRoots(survivors, path);
    }

    // The first behaviour of a class in the scene being built, then among the survivors.
    engine::Behaviour* findBehaviour(const std::string& className) const {
        engine::Behaviour* found = nullptr;
        auto visit = [&](auto&& self, engine::Object& obj) -> void {
            for (const auto& part : obj.parts()) {
                if (found == nullptr && part->kind() == className) {
                    found = dynamic_cast<engine::Behaviour*>(part.get());
                }
            }
            for (const auto& child : obj.children()) {
                if (found == nullptr) {
                    self(self, *child);
                }
            }
        };
        for (const auto* list : {&roots, &survivors}) {
            for (const auto& root : *list) {
                if (found == nullptr) {
                    visit(visit, *root);
                }
            }
        }
        return found;
    }
};

// A JSON file read and parsed, or what stopped it; safe to make on any thread.
struct LoadedJson {
    engine::FileText file;  // its text is dropped once parsed
    engine::ParsedJson parsed;
};
LoadedJson loadJson(const std::filesystem::path& path);
// The document, or nothing with a problem recorded under `shownName`.
std::optional<json> acceptJson(LoadContext& ctx, LoadedJson loaded, const std::string& shownName);
// Reads and parses a JSON file; a problem is recorded (and nothing returned) when it cannot.
std::optional<json> readJson(LoadContext& ctx, const std::filesystem::path& path,
                             const std::string& shownName);

}  // namespace runtime::loading
