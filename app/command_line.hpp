#pragma once
// The game's command line: every flag declared once in a table (name, value, help, handler),
// parsed into options, with one clear message for a bad argument. --help and the man page are
// both written from the table.

#include <cstdint>
#include <optional>
#include <span>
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
    bool checkContent = false;     // load all the content, print its problems, then exit
    std::string dumpScene;         // print this scene with its includes expanded, then exit
    bool help = false;
    bool version = false;
};

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One flag. `valueName` is null for a flag that takes no value; `apply` stores the value (or
// the flag's presence) and throws UsageError for a bad one.
struct Flag {
    const char* name;
    const char* shortName;  // null, or the one-letter spelling ("-h")
    const char* valueName;
    std::string help;
    void (*apply)(Options& options, const std::string& flag, const std::string& value);
};

std::span<const Flag> flagTable();

// Throws UsageError naming the flag and what it expects.
Options parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

// A command-line word as an error message shows it: control bytes as \xNN, cut at kQuoteLimit
// bytes with "…".
constexpr size_t kQuoteLimit = 200;
std::string quoteArgument(const std::string& text);

// Plain decimal seconds ("12", "3.75") up to the run-script limit.
double parseSeconds(const std::string& flag, const std::string& text);

}  // namespace app
