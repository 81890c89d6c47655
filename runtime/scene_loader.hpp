#pragma once
// Reads scene files (JSON) into scenes: objects, parts, includes, fields bound by name and
// click lists. The whole file is checked before anything replaces the current scene; every
// problem is reported as file, JSON pointer and what was expected. Running out of memory is no
// problem of the file: it comes out as engine::OutOfMemory naming the file being read.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/services/thread_start.hpp"
#include "runtime/load_context.hpp"
#include "runtime/scene.hpp"

namespace runtime {

class SceneError : public std::runtime_error {
  public:
    explicit SceneError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return m_problems; }

  private:
    std::vector<std::string> m_problems;
};

class SceneLoader {
  public:
    SceneLoader(const engine::ClassRegistry& registry, std::filesystem::path contentDir);

    // Scene names in build order, from scenes/index.json; the first is opened at launch.
    const std::vector<std::string>& buildOrder() const { return m_buildOrder; }
    int buildIndexOf(const std::string& name) const;

    // Loads scenes/NAME.json. `survivors` are the objects kept from earlier scenes: click
    // lists may call their behaviours. Throws SceneError listing every problem. Not const: a
    // load reads includes on worker threads and leaves its documents to one to free.
    std::unique_ptr<Scene> load(const std::string& name,
                                const std::vector<std::shared_ptr<engine::Object>>& survivors);
    // Loads any scene file (tests use fixtures outside the content folder).
    std::unique_ptr<Scene> loadFile(const std::filesystem::path& file, const std::string& name,
                                    int buildIndex,
                                    const std::vector<std::shared_ptr<engine::Object>>& survivors);
    // Builds the single object that an include file (a prefab) describes.
    std::shared_ptr<engine::Object> instantiate(
        const std::string& includePath,
        const std::vector<std::shared_ptr<engine::Object>>& survivors) const;

    // Parts of these kinds are skipped in every later load, wherever a scene or prefab puts them.
    void leaveOutParts(std::set<std::string> kinds) { m_leftOutKinds = std::move(kinds); }
    // Later scene loads also echo their definitions into `echo` (null: stop echoing).
    void echoDefinitions(loading::DefinitionEcho* echo) { m_echo = echo; }

    const std::filesystem::path& contentDir() const { return m_contentDir; }
    const std::set<std::string>& materials() const { return m_materials; }
    // materials.json as read once for every user (the names here, the looks in the window);
    // null when the folder has none or it is broken (contentProblems() says how).
    const nlohmann::json* materialsTable() const {
        return m_materialsTable ? &*m_materialsTable : nullptr;
    }
    // What is wrong with scenes/index.json or materials.json, one line each; loads fail with it.
    const std::vector<std::string>& contentProblems() const { return m_contentProblems; }

  private:
    std::unique_ptr<Scene> build(const std::filesystem::path& file, const std::string& shown,
                                 const std::string& name, int buildIndex,
                                 const std::vector<std::shared_ptr<engine::Object>>& survivors);
    // Frees a finished load's parsed documents on a worker thread, so that the scene can start
    // meanwhile; the next load, and the loader's end, wait for it.
    void disposeLater(
        std::map<std::string, loading::LoadContext::IncludedFile, std::less<>> includes,
        std::optional<nlohmann::json> scene);

    const engine::ClassRegistry& m_registry;
    std::filesystem::path m_contentDir;
    std::vector<std::string> m_buildOrder;
    std::set<std::string> m_materials;
    std::optional<nlohmann::json> m_materialsTable;
    std::set<std::string> m_leftOutKinds;
    loading::DefinitionEcho* m_echo = nullptr;
    // What is wrong with the index or the materials table; every load reports it.
    std::vector<std::string> m_contentProblems;
    engine::AsyncTask<void> m_disposal;
};

}  // namespace runtime
