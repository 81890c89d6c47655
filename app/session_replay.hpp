#pragma once
// Replaying a session record: the record is read and checked against this game's version and
// content, the run's options are rebuilt from it, the data folder (a scratch folder unless
// --data-dir names one) is given the files the run started from once its lock is held, and the
// frames are played with their recorded lengths and inputs.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "runtime/runtime.hpp"
#include "runtime/session_player.hpp"

namespace render {
class PlayerInput;
}

namespace app {

class Replay {
  public:
    Replay() = default;
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Reads `options.replay` and turns `options` into the recorded run's; on failure writes
    // one message and returns the exit status (2: bad arguments, another version or content,
    // a changed file; 3: a damaged record). With --to-script, stops after the checks.
    std::optional<int> prepare(const std::vector<std::string>& args, Options& options,
                               const std::filesystem::path& contentDir);

    // Gives the data folder the files the recorded run started from; only once its instance
    // lock is held. A failure is one message and the status (2).
    std::optional<int> fillDataFolder(const Options& options);

    const runtime::SessionPlayer& player() const { return *m_player; }
    const runtime::SessionHeader& header() const { return m_player->record().header; }
    // The recorded run's own arguments, as the record keeps them.
    const std::vector<std::string>& recordedArguments() const { return header().args; }

  private:
    std::optional<int> rebuildOptions(Options& options);
    std::optional<int> chooseDataFolder(Options& options);

    std::unique_ptr<runtime::SessionPlayer> m_player;
    std::filesystem::path m_scratch;  // removed when the replay ends
};

// Plays every recorded frame headless, unless the game quits first.
void playReplayHeadless(runtime::Runtime& rt, render::PlayerInput& input,
                        const runtime::SessionPlayer& player);

}  // namespace app
