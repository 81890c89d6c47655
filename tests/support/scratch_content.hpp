#pragma once
// A content folder that a test makes by hand: its own scene files and scene index, materials,
// prefabs, and entries of the game's own content linked in. Removed with the fixture.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_runtime.hpp"

namespace testing_support {

class ScratchContent {
  public:
    explicit ScratchContent(const std::string& name = "content") : m_dir(freshDirectory(name)) {
        std::filesystem::create_directories(m_dir / "scenes");
    }
    ~ScratchContent() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }

    // Writes `text` to `path` in the folder, making the folders on the way.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((m_dir / path).parent_path());
        std::ofstream(m_dir / path) << text;
    }
    // Writes scenes/NAME.json and lists NAME in scenes/index.json, once however often it is
    // written.
    void addScene(const std::string& name, const std::string& text) {
        write("scenes/" + name + ".json", text);
        if (std::find(m_scenes.begin(), m_scenes.end(), name) == m_scenes.end()) {
            m_scenes.push_back(name);
            write("scenes/index.json", nlohmann::json{{"scenes", m_scenes}}.dump());
        }
    }
    // Links `entry`, a file or folder of the game's own content, into this folder.
    void linkGameContent(const std::string& entry) {
        std::filesystem::create_symlink(gameContent() / entry, m_dir / entry);
    }
    static std::filesystem::path gameContent() {
        return std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content";
    }

  private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_scenes;
};

}  // namespace testing_support
