// libFuzzer harness: whatever bytes sit in consent.json, reading it must give an answer or one
// one-line problem, never throw or crash; and an answer it read must be written and read back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "sdk/consent_store.hpp"

namespace {

// A fresh directory per input, removed afterwards: libFuzzer may leave without running atexit.
struct ConsentScratch {
    ConsentScratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wc_consent_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~ConsentScratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConsentScratch dir;
    sdk::ConsentStore store(dir.path / "consent.json");
    {
        std::ofstream out(store.file(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    sdk::ConsentReading reading = store.read();
    if (reading.answer.has_value() == !reading.problem.empty() ||
        reading.problem.find('\n') != std::string::npos || reading.problem.size() > 400) {
        __builtin_trap();  // an answer or one short line saying why not
    }
    if (!reading.answer) {
        return 0;
    }
    if (!store.write(*reading.answer).empty()) {
        __builtin_trap();
    }
    sdk::ConsentReading again = store.read();
    if (!again.problem.empty() || again.answer != reading.answer) {
        __builtin_trap();
    }
    return 0;
}
