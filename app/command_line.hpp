#pragma once
// The game's command line: every flag, parsed into options, with one clear message for a bad
// argument.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string script;
    std::string trace;
    std::optional<double> until;
    std::string scene;
    std::optional<int> level;
    bool noAds = false;
    std::string dataDir;
    std::optional<int> memoryMB;
    bool offline = false;
    int fps = 60;
    uint64_t seed = 1;
    bool autoplay = false;
    std::string adsConfig;
    std::string analyticsStatus;
    std::string screenshot;
    bool frameStats = false;
    std::string record;            // write the session record here
    std::string replay;            // play this session record
    std::string toScript;          // with --replay: write the record as a run script instead
    bool describeClasses = false;  // print the registered classes as JSON, then exit
    bool help = false;
};

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError naming the flag and what it expects.
Options parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
