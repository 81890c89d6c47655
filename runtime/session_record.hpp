#pragma once
// The session record: what a run needs to be played again exactly. A text file, one item a
// line (docs/replays.md has the grammar): a header naming the format, the game's version, the
// content's identity, the starting state and arguments; then, frame after frame, the inputs
// that reached the game in that frame and the frame's length in microseconds; then one line
// saying how the record ended (finished, cut at its size cap, or crashed).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/game_clock.hpp"

namespace runtime {

constexpr int kSessionFormat = 1;
constexpr const char* kSessionMagic = "wildcargo-session";
// A record the game writes stops at this size; a longer file is none of its records.
constexpr size_t kSessionCapBytes = size_t{64} << 20;

// One input that reached the game, in the form the game consumed it.
struct SessionInput {
    enum class Kind : char {
        Press = 'p',       // a UI button pressed: `path`
        AdClose = 'c',     // the full-screen ad's close button: `number` is its handle
        Consent = 'a',     // the consent form answered: `number` 1 accept, 0 decline
        Drive = 'd',       // what the drive controller hands the truck, when it changes
        Text = 't',        // an input field's text after typing: `path`, `text`
        Background = 'b',  // `number` 1: the app went to the background, 0: it came back
        WindowSize = 's',  // the window's size in pointer units: `number` × `height`
        Network = 'n',     // network reachability: `number` 1 or 0
        Memory = 'm',      // the device's memory: `number` megabytes
        Quit = 'q',        // the game was asked to quit (a signal, a quit button)
    };
    Kind kind = Kind::Press;
    std::string path;
    std::string text;
    int number = 0;
    int height = 0;
    float throttle = 0, brake = 0, steer = 0;
    bool handbrake = false;
    bool engaged = false;  // some device asked for something (see TruckDriver)

    bool operator==(const SessionInput&) const = default;
    // Whether the input reaches the game before the frame's step (the window's event pump)
    // rather than inside its input phase.
    bool beforeStep() const;
};

struct SessionFrame {
    engine::Micros length = 0;
    std::vector<SessionInput> inputs;
};

struct SessionHeader {
    std::string gameVersion;  // the game's version text (app/version.hpp)
    std::string content;      // contentIdentity() of the content folder
    bool window = true;       // recorded in the window, or headless
    uint64_t seed = 1;
    std::string firstScene;
    int memoryMB = 4096;
    bool network = true;
    std::vector<std::string> args;  // the flags that shape the run (see docs/replays.md)
    // Files the run read from the data folder at start, by name, with their bytes.
    std::vector<std::pair<std::string, std::string>> dataFiles;
    // Files named by arguments (a run script, an ads configuration): flag, contentHash().
    std::vector<std::pair<std::string, std::string>> argFiles;
};

enum class SessionEnd { Finished, Cut, Crashed };

struct SessionRecord {
    SessionHeader header;
    std::vector<SessionFrame> frames;
    // Inputs after the last frame of a finished record: the window's last events, such as the
    // focus lost as it closes, which reach the game though no frame follows.
    std::vector<SessionInput> trailing;
    SessionEnd end = SessionEnd::Finished;
};

class SessionRecordError : public std::runtime_error {
  public:
    enum class Kind { Damaged, Foreign };
    SessionRecordError(Kind kind, const std::string& what)
        : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

  private:
    Kind m_kind;
};

// Reads and checks a whole record; throws SessionRecordError naming the file and line. A record
// of another format version is Foreign; anything malformed, cut short or oversized is Damaged.
SessionRecord readSessionRecord(const std::filesystem::path& path);
SessionRecord parseSessionRecord(std::string_view text, const std::string& name);

std::string formatSessionHeader(const SessionHeader& header);
// Writes one input's line into `out` (at most `room` bytes, newline included); returns the
// length, or 0 when it does not fit. Allocates nothing.
size_t formatSessionInput(const SessionInput& input, char* out, size_t room);
size_t formatSessionFrame(engine::Micros length, char* out, size_t room);
std::string formatSessionEnd(SessionEnd end, uint64_t frames);
// The whole record as the recorder writes it (tests and tools).
std::string formatSessionRecord(const SessionRecord& record);

// A 64-bit FNV-1a hash of bytes, in 16 hex digits.
std::string contentHash(std::string_view bytes);
// The identity of a content folder: every regular file's relative path and bytes, in path order.
std::string contentIdentity(const std::filesystem::path& dir);

}  // namespace runtime
