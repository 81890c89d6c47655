// libFuzzer harness: any bytes as a scene file must load or fail with SceneError, never crash.
// The scene sits in a copy of the game's content, so its includes reach the real prefabs and
// levels.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/game_classes.hpp"
#include "runtime/scene_loader.hpp"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path dir = fs::temp_directory_path() / ("wildcargo-fuzz-scene-" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(dir);
        fs::copy(WILDCARGO_CONTENT, dir, fs::copy_options::recursive);
        std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Fuzz"]})";
    }
    ~Folder() { fs::remove_all(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    static engine::ClassRegistry registry = [] {
        engine::ClassRegistry r;
        app::registerGameClasses(r);
        return r;
    }();
    std::ofstream(folder.dir / "scenes" / "Fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    runtime::SceneLoader loader(registry, folder.dir);
    try {
        auto scene = loader.load("Fuzz", {});
    } catch (const runtime::SceneError&) {
    }
    return 0;
}
