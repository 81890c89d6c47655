// The game's own content files broken on disk: each run ends with status 3 and one message
// naming the file and the place, before anything plays on a bad value.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// Edits the first match of `from` in place. The input stream is closed before the same path is
// reopened, because opening it with trunc empties the file.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t at = text.find(from);
    // Without a match, replace() would throw on npos. The assertion returns from this helper only
    // and leaves the file as it was, while the calling case carries on.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST(HardeningContent, BrokenContentFilesEndTheRunWithStatus3NamingThePlace) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& content)> breakIt;
        const char* scene;
        const char* message;
    };
    std::vector<Case> cases = {
        {"tuning number too large for a double",
         [](const fs::path& c) {
             // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308, so it
             // has to be refused while the number is being parsed.
             replaceIn(c / "vehicles/truck.json", "\"radius\": 0.55", "\"radius\": 1e400");
         },
         "MainMenued",
         "content/vehicles/truck.json: expected JSON (#/wheels/radius: not valid JSON: number "
         "overflow"},
        {"malformed tuning",
         [](const fs::path& c) { replaceIn(c / "vehicles/truck.json", "\"chassis\": {", "{"); },
         "MainMenued",
         "content/vehicles/truck.json: expected JSON (#/_doc: not valid JSON: parse error at line "
         "3"},
        {"impossible tuning value",
         [](const fs::path& c) {
             // -1 parses without trouble, so this refusal comes from the range check on the value
             // and not from the JSON parser.
             replaceIn(c / "vehicles/truck.json", "\"radius\": 0.55", "\"radius\": -1");
         },
         "MainMenued", "content/vehicles/truck.json#/wheels/radius: expected a number more than 0"},
        {"tuning file that is a FIFO",
         [](const fs::path& c) {
             // mkfifo fails on a name that exists, so the regular file goes first. A plain
             // blocking open of a FIFO that has no writer would hang the run.
             fs::remove(c / "vehicles/truck.json");
             ::mkfifo((c / "vehicles/truck.json").c_str(), 0644);
         },
         "MainMenued", "content/vehicles/truck.json#/: cannot be read (not a regular file)"},
        {"truck mass too large for a float",
         [](const fs::path& c) {
             // 1e300 fits a double but not a float, whose largest value is about 3.4e38.
             replaceIn(c / "prefabs/truck.json", "\"mass\": 9000", "\"mass\": 1e300");
         },
         "GamePlayed", "content/prefabs/truck.json#/parts/0/mass: expected a number"},
        {"malformed materials",
         [](const fs::path& c) {
             // The file ends with two objects still open, and the message points at the inner one.
             std::ofstream(c / "materials.json", std::ios::trunc) << R"({"materials": {)";
         },
         "MainMenued", "content/materials.json#/materials: not valid JSON"},
    };
    for (const Case& c : cases) {
        // Each case breaks its own full copy, so the source tree stays intact and one case's
        // damage can't reach the next.
        fs::path dir = testing_support::freshDirectory("content-copy");
        fs::path content = dir / "content";
        fs::copy(fs::path(WILDCARGO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        c.breakIt(content);
        // stderr is merged into the captured output, so the message is found whichever stream
        // carries it.
        testing_support::CommandResult run = testing_support::runCommand(
            "WILDCARGO_CONTENT=" + content.string() + " " + WILDCARGO_BINARY +
            " --headless --no-ads --until 0 --scene " + c.scene + " --data-dir " +
            (dir / "data").string() + " 2>&1");
        EXPECT_EQ(run.status, 3) << c.name << ": " << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << ": " << run.out;
        fs::remove_all(dir);
    }
}
