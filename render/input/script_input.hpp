#pragma once
// The run-script commands that stand in for the player's hands: `key NAME down|up` presses a
// key of the keyboard (SDL's key names), `hold PATH` puts a finger down on the centre of a UI
// control's box on screen and keeps it there until `release PATH`. Both go through
// PlayerInput, the path the window's keyboard and pointer take.

#include <map>
#include <string>

#include "runtime/run_script.hpp"

namespace runtime {
class World;
}

namespace render {

class PlayerInput;

class ScriptInput {
  public:
    explicit ScriptInput(PlayerInput& input) : m_input(input) {}

    // The scancode of an SDL key name (without regard to case), 0 when there is no such key.
    static int scancodeOf(const std::string& name);
    // Throws ScriptError "FILE:LINE: ..." at the first `key` line naming no key, so that a
    // typo stops the run before it starts.
    static void checkKeyNames(const runtime::RunScript& script, const std::string& fileName);

    void key(const runtime::ScriptCommand& command);
    void hold(runtime::World& world, const runtime::ScriptCommand& command);
    void release(const runtime::ScriptCommand& command);

  private:
    struct Finger {
        int id = 0;
        float x = 0, y = 0;
    };
    // Far above the window's own pointers (the mouse is 0, fingers count from 1).
    static constexpr int kFirstFinger = 1 << 20;

    PlayerInput& m_input;
    std::map<std::string, Finger> m_held;  // by the path that `hold` named
    int m_nextFinger = kFirstFinger;
};

}  // namespace render
