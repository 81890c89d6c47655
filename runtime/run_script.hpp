#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runtime {

// One line of a run script: what to do and the game time at which to do it. Only the fields
// that belong to `kind` are filled in; the rest keep their defaults.
struct ScriptCommand {
    enum class Kind {
        Call,
        Click,
        Type,
        Contact,
        Network,
        Memory,
        Background,
        Foreground,
        Autopilot,
        AdSim,
        Key,
        Hold,
        Release,
        Quit
    };

    Kind kind = Kind::Quit;
    int line = 0;                                            // 1-based source line
    int64_t atMicros = 0;                                    // game time at which it runs
    std::string target;                                      // Class, PATH, TAG, KEY or key NAME
    std::string operation;                                   // Call: operation name
    std::optional<std::variant<int, std::string>> argument;  // Call: optional argument
    std::string text;                                        // Type: TEXT, AdSim: VALUE
    bool quotedText = false;                                 // AdSim: VALUE was quoted
    bool on = false;                                         // Network, Autopilot, Key (down)
    int number = 0;                                          // Memory: MB

    bool operator==(const ScriptCommand&) const = default;
};

// A malformed or unreadable run script; what() reads "FILE:LINE: message".
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The timed commands that drive a headless run (`--headless --script FILE`), parsed up front so
// that a typo is reported before the game starts rather than minutes into the run.
struct RunScript {
    // The latest game time a run reaches, for script lines and --until alike: far beyond any
    // session, and small enough that frame and time arithmetic cannot overflow.
    static constexpr int64_t kMaxSeconds = 10'000'000;
    // A run script is a page of commands; anything larger is not one.
    static constexpr int64_t kMaxFileBytes = 1 << 20;

    std::vector<ScriptCommand> commands;  // in file order; times never decrease

    // Time of the last command, 0 for an empty script.
    int64_t lastMicros() const;

    // Throws ScriptError naming `fileName` and the line at the first malformed line.
    static RunScript parse(std::string_view source, const std::string& fileName);

    // Reads and parses `path`, a regular file of at most kMaxFileBytes; an unreadable file throws
    // ScriptError "PATH: cannot read (reason)".
    static RunScript load(const std::string& path);
};

}  // namespace runtime
