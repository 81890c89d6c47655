/*
 * Builds a complete game runtime for one test on a throwaway data directory and keeps its trace as
 * JSON lines in memory. Tests step the runtime and then query those lines through trace() and
 * errors(). The free functions supply the temporary folders and shell runs that other test helpers
 * build on.
 */
#include "support/test_runtime.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cstdio>

#include "app/game_classes.hpp"
#include "app/systems.hpp"
#include "gameplay/player_tag.hpp"

namespace testing_support {

std::filesystem::path freshDirectory(const std::string& name) {
    static std::atomic<int> counter{0};
    auto dir =
        std::filesystem::temp_directory_path() /
        ("wildcargo-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // The process id and counter keep names apart between and within test processes; the removal
    // clears what an earlier process with the same id left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path scratchFile(const std::string& name) {
    struct Scratch {
        std::filesystem::path root = freshDirectory("scratch");
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };
    // Built on the first call and destroyed at normal exit, which removes the root. Each call gets
    // a numbered subfolder, so two files of the same name never collide.
    static Scratch scratch;
    static std::atomic<int> counter{0};
    auto dir = scratch.root / std::to_string(counter++);
    std::filesystem::create_directories(dir);
    return dir / name;
}

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // Reads to end of file before pclose(), so a command with much output cannot block on a full
    // pipe.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), n);
    }
    int raw = pclose(pipe);
    // A command ended by a signal has no exit code and reports -1, as does a pipe that failed to
    // open.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::filesystem::path fixtureContent() {
    return WILDCARGO_FIXTURES;
}

TestRuntime::TestRuntime(std::filesystem::path content,
                         void (*registerExtra)(engine::ClassRegistry&), int fps) {
    app::registerGameClasses(m_registry);
    if (registerExtra != nullptr) {
        registerExtra(m_registry);
    }
    m_dataDir = freshDirectory("data");
    runtime::RuntimeConfig config;
    config.contentDir =
        content.empty() ? std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content" : content;
    config.dataDir = m_dataDir;
    config.memoryMB = 4096;
    config.fps = fps;
    config.echoLog = false;
    config.playerTag = gameplay::kPlayerTag;
    m_runtime = std::make_unique<runtime::Runtime>(m_registry, config);
    m_runtime->traceWriter().enableCaptureOnly(m_runtime->engine().clock, &m_lines);
    m_input = &app::installPlayerInput(*m_runtime);
    app::installSystems(*m_runtime);
}

TestRuntime::~TestRuntime() {
    // The runtime goes first, while the registry, the trace lines and the data directory it was
    // given still exist.
    m_runtime.reset();
    std::filesystem::remove_all(m_dataDir);
}

void TestRuntime::runScript(const std::string& source) {
    m_runtime->setScript(runtime::RunScript::parse(source, "test.txt"));
}

std::vector<nlohmann::json> TestRuntime::trace(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : m_lines) {
        // Every call parses all captured lines afresh, so the result is a snapshot that later
        // frames do not extend.
        auto j = nlohmann::json::parse(line);
        if (ev.empty() || j["ev"] == ev) {
            out.push_back(std::move(j));
        }
    }
    return out;
}

std::vector<std::string> TestRuntime::errors() const {
    std::vector<std::string> out;
    for (const auto& line : trace("log")) {
        if (line["level"] == "error") {
            out.push_back(line["text"]);
        }
    }
    return out;
}

}  // namespace testing_support
