#include "app/data_location.hpp"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

fs::path dataRootBeside(const fs::path& exe) {
    const fs::path dir = exe.parent_path();
    const fs::path candidates[] = {dir / "share" / "wildcargo",
                                   dir.parent_path() / "share" / "wildcargo"};
    for (const fs::path& root : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(root / "scenes" / "index.json", ec)) {
            return root;
        }
    }
    return candidates[1];
}

fs::path installedDataRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = fs::current_path(ec) / "wildcargo";
    }
    return dataRootBeside(exe);
}

fs::path contentDirectory() {
    if (const char* env = std::getenv("WILDCARGO_CONTENT"); env != nullptr && *env != '\0') {
        return env;
    }
    // The build tree's root links each folder to the source content: read that folder itself,
    // so that load errors name files as a level author knows them (content/levels/...).
    const fs::path root = installedDataRoot();
    std::error_code ec;
    if (fs::is_symlink(root / "scenes", ec)) {
        fs::path linked = fs::read_symlink(root / "scenes", ec);
        if (!ec && linked.is_absolute()) {
            return linked.parent_path();
        }
    }
    return root;
}

}  // namespace app
