// libFuzzer harness: a hostile session record and data folder at a replay's start. The first
// byte says what stands at each data file's name before the replay fills the folder (nothing,
// a file, a FIFO, a directory, a link out of the folder); the rest is the record. Whatever the
// bytes, giving the folder the recorded files and writing the record as a run script must end
// with a result or one message: never hang on the FIFO, never write through the link, and a
// script written must load as a run script.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "app/replay_script.hpp"
#include "app/session_data_files.hpp"
#include "runtime/run_script.hpp"
#include "runtime/session_record.hpp"

namespace replay_start_fuzz {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the harness's own, made anew for each input.
struct Scratch {
    fs::path root;
    Scratch() {
        root = fs::temp_directory_path() / ("replay-start-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        std::ofstream(root / "victim") << "precious";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void plant(const fs::path& at, int kind, const fs::path& victim) {
    switch (kind) {
        case 1:
            std::ofstream(at) << "{\"version\": 1}";
            break;
        case 2:
            ::mkfifo(at.c_str(), 0644);
            break;
        case 3:
            fs::create_directory(at);
            break;
        default:
            if (kind >= 4) {
                fs::create_symlink(victim, at);
            }
            break;
    }
}

}  // namespace replay_start_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace replay_start_fuzz;
    if (size == 0) {
        return 0;
    }
    Scratch s;
    const fs::path victim = s.root / "victim";
    // Two bits a file: nothing, a file, a FIFO, a directory; the top two pick one (if any)
    // to be a link out of the folder instead.
    const int linked = (data[0] >> 6) - 1;
    for (int i = 0; i < 3; ++i) {
        plant(s.root / "data" / app::kSessionDataFiles[i],
              i == linked ? 4 : (data[0] >> (2 * i)) & 3, victim);
    }
    std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
    runtime::SessionRecord record;
    try {
        record = runtime::parseSessionRecord(source, "fuzz.session");
    } catch (const runtime::SessionRecordError&) {
        return 0;
    }
    std::string failure = app::giveRecordedDataFiles(record.header, s.root / "data");
    if (readAll(victim) != "precious") {
        std::abort();
    }
    if (failure.empty()) {
        for (const auto& [name, bytes] : record.header.dataFiles) {
            fs::path path = s.root / "data" / name;
            if (name.find('/') == std::string::npos && fs::is_regular_file(path) &&
                readAll(path) != bytes) {
                std::abort();
            }
        }
    }
    fs::path script = s.root / "run.txt";
    std::ostringstream err;
    int status = app::writeReplayScript(record, script.string(), err);
    if ((status != 0 && status != 2) || readAll(victim) != "precious") {
        std::abort();
    }
    if (status == 0) {
        try {
            runtime::RunScript::parse(readAll(script), "run.txt");
        } catch (const runtime::ScriptError&) {
            std::abort();
        }
    }
    return 0;
}
