/*
 * Carries out a run script's key, hold and release commands through the same PlayerInput calls
 * that real keys and fingers use. Holds are kept by object path in m_held until their release. A
 * command that cannot be done is logged and skipped.
 */
#include "render/input/script_input.hpp"

#include <SDL_keyboard.h>

#include "engine/access/log.hpp"
#include "render/input/player_input.hpp"
#include "runtime/script_runner.hpp"
#include "runtime/world.hpp"

namespace render {

namespace {

void refuse(const runtime::ScriptCommand& command, const std::string& what) {
    engine::log().error(runtime::ScriptRunner::where(command) + what);
}

}  // namespace

int ScriptInput::scancodeOf(const std::string& name) {
    // A table lookup in SDL that needs neither SDL_Init nor a window.
    int code = SDL_GetScancodeFromName(name.c_str());
    // SDL returns 0 for a name it does not know, so 0 means "no such key" to both callers.
    return code > 0 && code < PlayerInput::kScancodes ? code : 0;
}

void ScriptInput::checkKeyNames(const runtime::RunScript& script, const std::string& fileName) {
    for (const runtime::ScriptCommand& command : script.commands) {
        if (command.kind == runtime::ScriptCommand::Kind::Key && scancodeOf(command.target) == 0) {
            throw runtime::ScriptError(fileName + ":" + std::to_string(command.line) +
                                       ": unknown key '" + command.target +
                                       "' (SDL's key names, like Up, Left, Space or Escape)");
        }
    }
}

void ScriptInput::key(const runtime::ScriptCommand& command) {
    int code = scancodeOf(command.target);
    if (code == 0) {
        refuse(command, "key: unknown key '" + command.target + "'");
        return;
    }
    m_input.scriptKey(code, command.on);
}

void ScriptInput::hold(runtime::World& world, const runtime::ScriptCommand& command) {
    const std::string& path = command.target;
    engine::Object* obj = world.tree().find(path);
    if (obj == nullptr) {
        refuse(command, "hold: no object at " + path);
        return;
    }
    // A second hold would overwrite the first finger's entry, and that finger could then never be
    // lifted.
    if (m_held.count(path) != 0) {
        refuse(command, "hold: " + path + " is held already");
        return;
    }
    std::optional<UiBox> box = m_input.boxOf(*obj);
    if (!box) {
        refuse(command, "hold: " + path + " is not on screen");
        return;
    }
    // Each hold takes a new id, so several objects can be held at once as separate fingers. The
    // press is an ordinary one at the box's centre, so an ad that blocks the game blocks it too.
    Finger finger{m_nextFinger++, box->centreX(), box->centreY()};
    m_held[path] = finger;
    m_input.pointerDown(finger.id, finger.x, finger.y);
}

void ScriptInput::release(const runtime::ScriptCommand& command) {
    auto it = m_held.find(command.target);
    if (it == m_held.end()) {
        refuse(command, "release: " + command.target + " is not held");
        return;
    }
    // Copied out first, because erasing the entry ends the life of what `it` points to.
    Finger finger = it->second;
    m_held.erase(it);
    // Lifted where it went down, as a finger that stayed put.
    m_input.pointerUp(finger.id, finger.x, finger.y);
}

}  // namespace render
