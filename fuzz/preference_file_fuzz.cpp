// libFuzzer harness: whatever bytes sit in prefs.json, opening the store must not crash or throw,
// and a save made on top of what it loaded must open again cleanly.
#include "engine/services/preference_store.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// A fresh directory per input, removed afterwards: libFuzzer may leave without running atexit.
struct ScratchDir {
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wc_prefs_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScratchDir dir;
    const std::filesystem::path file = dir.path / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    int errors = 0;
    engine::PreferenceStore store(file, [&](const std::string&) { ++errors; });
    if (errors > 1) {
        __builtin_trap();  // a bad file is reported in exactly one line
    }
    (void)store.getInt("coins");
    (void)store.getString("UserName");

    store.setInt("coins", 1);
    if (!store.flush()) {
        __builtin_trap();
    }
    errors = 0;
    engine::PreferenceStore reopened(file, [&](const std::string&) { ++errors; });
    if (errors != 0 || reopened.getInt("coins") != 1) {
        __builtin_trap();
    }
    return 0;
}
