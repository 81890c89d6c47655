// Replays every input the fuzzers ever found a fault with (fuzz/regressions/<harness>/) through
// the harness itself, so a fault that comes back fails here instead of waiting for a fuzz run.
// Each harness is compiled in under its own name; its checks abort the test on a breach.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define WILDCARGO_CONTENT WILDCARGO_SOURCE_DIR "/content"

#define LLVMFuzzerTestOneInput runScriptFuzzOne
#include "fuzz/run_script_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput preferenceFileFuzzOne
#include "fuzz/preference_file_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput sceneLoaderFuzzOne
#include "fuzz/scene_loader_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput adConfigFuzzOne
#include "fuzz/ad_config_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput consentFileFuzzOne
#include "fuzz/consent_file_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput replayStartFuzzOne
#include "fuzz/replay_start_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const std::string& harness, const char* folder = "regressions") {
    std::vector<fs::path> inputs;
    fs::path dir = fs::path(WILDCARGO_SOURCE_DIR) / "fuzz" / folder / harness;
    if (fs::is_directory(dir)) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void replay(const std::string& harness, int (*one)(const uint8_t*, size_t),
            const char* folder = "regressions") {
    for (const fs::path& input : inputsOf(harness, folder)) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        EXPECT_EQ(one(bytes.data(), bytes.size()), 0);
    }
}

}  // namespace

TEST(FuzzRegressions, RunScriptInputsReplayCleanly) {
    replay("run_script_fuzz", runScriptFuzzOne);
}

TEST(FuzzRegressions, PreferenceFileInputsReplayCleanly) {
    replay("preference_file_fuzz", preferenceFileFuzzOne);
}

TEST(FuzzRegressions, SceneLoaderInputsReplayCleanly) {
    EXPECT_FALSE(inputsOf("scene_loader_fuzz").empty());
    replay("scene_loader_fuzz", sceneLoaderFuzzOne);
}

// The seeds too: their round trips are what the harness checks beyond not crashing.
TEST(FuzzRegressions, AdConfigInputsReplayCleanly) {
    EXPECT_FALSE(inputsOf("ad_config_fuzz", "corpus").empty());
    replay("ad_config_fuzz", adConfigFuzzOne, "corpus");
    replay("ad_config_fuzz", adConfigFuzzOne);
}

TEST(FuzzRegressions, ConsentFileInputsReplayCleanly) {
    EXPECT_FALSE(inputsOf("consent_file_fuzz", "corpus").empty());
    replay("consent_file_fuzz", consentFileFuzzOne, "corpus");
    replay("consent_file_fuzz", consentFileFuzzOne);
}

TEST(FuzzRegressions, ReplayStartInputsReplayCleanly) {
    EXPECT_FALSE(inputsOf("replay_start_fuzz", "corpus").empty());
    replay("replay_start_fuzz", replayStartFuzzOne, "corpus");
    replay("replay_start_fuzz", replayStartFuzzOne);
}
