// Replays every harness's seeds (fuzz/corpus/<harness>/) and every input a fuzzer ever found a
// fault with (fuzz/regressions/<harness>/) through the harness itself, so a fault that comes back
// fails here instead of waiting for a fuzz run, and the round trips the harnesses check hold for
// the seeds too. The harnesses come from one table (fuzz/CMakeLists.txt finds them); their checks
// abort the test on a breach.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_harness_table.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(WILDCARGO_SOURCE_DIR) / "fuzz";

std::vector<fs::path> inputsOf(const std::string& harness, const char* folder) {
    std::vector<fs::path> inputs;
    fs::path dir = kFuzzDir / folder / harness;
    if (fs::is_directory(dir)) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void replay(const fuzzing::Harness& harness, const char* folder) {
    for (const fs::path& input : inputsOf(harness.name, folder)) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        EXPECT_EQ(harness.testOneInput(bytes.data(), bytes.size()), 0);
    }
}

class FuzzRegressions : public testing::TestWithParam<fuzzing::Harness> {};

std::string nameOf(const testing::TestParamInfo<fuzzing::Harness>& info) {
    return info.param.name;
}

}  // namespace

TEST_P(FuzzRegressions, SeedsAndFoundInputsReplayCleanly) {
    // Seeds are what every fuzz run starts from; none means the folders moved.
    EXPECT_FALSE(inputsOf(GetParam().name, "corpus").empty());
    replay(GetParam(), "corpus");
    replay(GetParam(), "regressions");
}

INSTANTIATE_TEST_SUITE_P(EveryHarness, FuzzRegressions, testing::ValuesIn(fuzzing::harnesses()),
                         nameOf);

// Every folder of inputs belongs to a harness in the table: a renamed or unlisted harness would
// leave its inputs unreplayed.
TEST(FuzzHarnessTable, EveryInputFolderHasItsHarness) {
    std::set<std::string> names;
    for (const fuzzing::Harness& harness : fuzzing::harnesses()) {
        names.insert(harness.name);
    }
    for (const char* folder : {"corpus", "regressions"}) {
        for (const auto& entry : fs::directory_iterator(kFuzzDir / folder)) {
            EXPECT_TRUE(names.count(entry.path().filename().string()))
                << folder << "/" << entry.path().filename().string();
        }
    }
}
