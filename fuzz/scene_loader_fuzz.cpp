// libFuzzer harness: any bytes as a scene file must load or fail with SceneError, never crash.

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
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Fuzz"]})";
        std::ofstream(dir / "materials.json") << R"({"materials": {"grass": {}}})";
        std::ofstream(dir / "prefabs" / "box.json")
            << R"({"name": "Box", "parts": [{"kind": "MeshRenderer", "materials": ["grass"]}]})";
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
