/*
 * Test-loads content through SceneLoader and gathers the problems it throws, or returns one scene
 * in expanded form. The check builds the survivors first, then loads the scenes with them, and
 * finally instantiates the levels and prefabs that no scene reaches. To find those, it reads the
 * scene files itself and follows their include names. The expansion takes the same first steps but
 * lets the first SceneError through to the caller.
 */
#include "runtime/content_check.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/services/file_reading.hpp"
#include "runtime/scene_loader.hpp"

namespace runtime {

namespace {

// The JSON files directly in `folder` (levels/, prefabs/), by name, as include paths.
std::vector<std::string> includesIn(const std::filesystem::path& contentDir,
                                    const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
            out.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of reported problems stable.
    std::sort(out.begin(), out.end());
    return out;
}

// The include paths a document names anywhere in it.
void gatherIncludes(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_object()) {
        if (auto it = value.find("include"); it != value.end() && it->is_string()) {
            out.insert(it->get<std::string>());
        }
    }
    // True for objects and arrays alike, so includes nested in lists are found as well.
    if (value.is_structured()) {
        for (const auto& child : value) {
            gatherIncludes(child, out);
        }
    }
}

// Every file the scenes pull in, directly or through other includes: those are checked where
// they are used, since they may name objects of the scene around them.
std::set<std::string> includedByScenes(const std::filesystem::path& contentDir,
                                       const std::vector<std::string>& scenes) {
    std::set<std::string> found;
    std::vector<std::filesystem::path> pending;
    for (const std::string& scene : scenes) {
        pending.push_back(contentDir / "scenes" / (scene + ".json"));
    }
    while (!pending.empty()) {
        std::filesystem::path file = pending.back();
        pending.pop_back();
        engine::FileText text = engine::readTextFile(file);
        engine::ParsedJson doc = text ? engine::parseJson(text.text) : engine::ParsedJson{};
        if (!doc) {
            continue;  // the scene's own load reports it
        }
        std::set<std::string> named;
        gatherIncludes(*doc.value, named);
        for (const std::string& include : named) {
            // Queues a file only the first time it is named, so shared includes are read once and
            // includes that form a cycle still end. If a scene names levels/a.json and that names
            // prefabs/b.json, both end up in the set.
            if (found.insert(include).second) {
                pending.push_back(contentDir / include);
            }
        }
    }
    return found;
}

// Runs one load and appends its problems, so a failed item doesn't keep the next ones from being
// checked. Only SceneError is caught; other exceptions leave the check.
template <class Load>
void collect(std::vector<std::string>& problems, Load&& load) {
    try {
        load();
    } catch (const SceneError& e) {
        problems.insert(problems.end(), e.problems().begin(), e.problems().end());
    }
}

}  // namespace

std::vector<std::string> checkContent(const engine::ClassRegistry& registry,
                                      const std::filesystem::path& contentDir,
                                      const std::vector<std::string>& survivorPrefabs) {
    SceneLoader loader(registry, contentDir);
    std::vector<std::string> problems = loader.contentProblems();
    // Problems found at this stage end the check before anything is instantiated.
    if (!problems.empty()) {
        return problems;
    }
    std::vector<std::shared_ptr<engine::Object>> survivors;
    for (const std::string& prefab : survivorPrefabs) {
        // Each prefab is given the survivors built before it, so the list's order matters. One
        // that fails to load isn't added.
        collect(problems, [&] { survivors.push_back(loader.instantiate(prefab, survivors)); });
    }
    for (const std::string& scene : loader.buildOrder()) {
        collect(problems, [&] { loader.load(scene, survivors); });
    }
    std::set<std::string> used = includedByScenes(contentDir, loader.buildOrder());
    for (const char* folder : {"levels", "prefabs"}) {
        for (const std::string& include : includesIn(contentDir, folder)) {
            // Works because includesIn builds its paths, such as "levels/a.json", in the form
            // include values take relative to the content folder.
            if (used.count(include) == 0) {
                collect(problems, [&] { loader.instantiate(include, survivors); });
            }
        }
    }
    return problems;
}

nlohmann::json expandedScene(const engine::ClassRegistry& registry,
                             const std::filesystem::path& contentDir,
                             const std::vector<std::string>& survivorPrefabs,
                             const std::string& name) {
    SceneLoader loader(registry, contentDir);
    std::vector<std::shared_ptr<engine::Object>> survivors;
    for (const std::string& prefab : survivorPrefabs) {
        survivors.push_back(loader.instantiate(prefab, survivors));
    }
    loading::DefinitionEcho echo;
    // Attached after the survivors are built, so the echo is handed only to the scene's load.
    loader.echoDefinitions(&echo);
    std::unique_ptr<Scene> scene = loader.load(name, survivors);
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& root : scene->roots) {
        objects.push_back(echo.tree(*root));
    }
    // The JSON library reads a braced list of string-first pairs as an object, not an array.
    return {{"scene", name}, {"objects", std::move(objects)}};
}

}  // namespace runtime
