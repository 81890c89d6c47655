#pragma once
// A runtime for tests: fresh data directory, trace captured in memory, fixture scenes.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "render/input/player_input.hpp"
#include "runtime/runtime.hpp"

namespace testing_support {

std::filesystem::path freshDirectory(const std::string& name);
// A path for a file called `name`, in a folder of its own under one that is removed when the
// test binary exits.
std::filesystem::path scratchFile(const std::string& name);
// The fixture content folder, tests/fixtures, with its own scene index.
std::filesystem::path fixtureContent();

// A shell command's exit status and its standard output (and whatever it redirects there).
struct CommandResult {
    int status = -1;
    std::string out;
};
CommandResult runCommand(const std::string& command);

class TestRuntime {
  public:
    // `content` is the content folder (the game's own by default); `fps` the fixed frame rate.
    explicit TestRuntime(std::filesystem::path content = {},
                         void (*registerExtra)(engine::ClassRegistry&) = nullptr, int fps = 60);
    ~TestRuntime();

    runtime::Runtime& rt() { return *m_runtime; }
    // The player's input, as a headless run has it.
    render::PlayerInput& input() { return *m_input; }
    engine::ClassRegistry& registry() { return m_registry; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    // Opens a scene of the content folder as the first scene.
    void start(const std::string& scene) { m_runtime->start(scene); }
    void runUntil(double seconds) { m_runtime->stepUntil(engine::toMicros(seconds)); }
    void runScript(const std::string& source);

    // Trace lines parsed, optionally only those of one `ev`.
    std::vector<nlohmann::json> trace(const std::string& ev = "") const;
    // The text of every error the run logged, in order.
    std::vector<std::string> errors() const;

  private:
    engine::ClassRegistry m_registry;
    std::filesystem::path m_dataDir;
    std::vector<std::string> m_lines;
    std::unique_ptr<runtime::Runtime> m_runtime;
    render::PlayerInput* m_input = nullptr;  // owned by the runtime
};

}  // namespace testing_support
