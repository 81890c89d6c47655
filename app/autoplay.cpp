/*
 * Plays one level by looking at the scene each time callbacks runs. It waits for GamePlayVorn and
 * its start button, presses it, turns the autopilot on, and then watches the two end panels and
 * the clock. Zone contacts only add printed lines. Once finish has set m_result, both paths do
 * nothing more.
 */
#include "app/autoplay.hpp"

#include <cstdio>
#include <ostream>

#include "engine/access/clock.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "runtime/runtime.hpp"

namespace app {

namespace {

// What a player would call the zone the truck just touched; empty for zones not worth a line.
std::string eventFor(const std::string& tag) {
    if (tag == "CheckPoint001") {
        return "checkpoint";
    }
    // rfind from position 0 can match only at the start, so this is a prefix test: "DropL2" is a
    // drop, "OldDropL2" is not.
    if (tag.rfind("Instruction_Trigger", 0) == 0) {
        return "encounter";
    }
    if (tag.rfind("DropL", 0) == 0 || tag.rfind("Complete_L", 0) == 0) {
        return "drop";
    }
    if (tag == "Fail") {
        return "left the road";
    }
    return "";
}

bool isOn(const engine::SceneRef& ref) {
    // The order matters: an unbound or destroyed reference gives false before its place in the
    // hierarchy is asked for.
    return ref.isBound() && ref.alive() && ref.activeInHierarchy();
}

}  // namespace

Autoplay::Autoplay(runtime::Runtime& rt, std::ostream& out) : m_rt(rt), m_out(out) {
    rt.observeContacts([this](engine::Object&, engine::Object& zone) { onContact(zone.tag()); });
}

void Autoplay::say(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2f s  ", engine::time().seconds());
    m_out << stamp << what << std::endl;
}

void Autoplay::onContact(const std::string& tag) {
    if (m_result) {
        return;
    }
    std::string event = eventFor(tag);
    if (!event.empty()) {
        say(event + " (" + tag + ")");
    }
}

void Autoplay::finish(int code, const std::string& what) {
    say(what);
    // Set before quitting, so that later calls are ignored and the first outcome stands.
    m_result = code;
    m_rt.engine().app.quit();
}

void Autoplay::callbacks(runtime::World& /*world*/) {
    runtime::Runtime& rt = m_rt;
    if (m_result) {
        return;
    }
    double now = engine::time().seconds();
    auto* game = dynamic_cast<GamePlayVorn*>(rt.findBehaviour("GamePlayVorn"));
    if (game == nullptr) {
        // Before the start the limit counts from the clock's zero, afterwards from m_startTime. A
        // level started at 30 s may run until 630 s.
        if (now > kTimeLimitSeconds) {
            finish(1, "no level is being played");
        }
        return;
    }
    if (!m_started) {
        if (isOn(game->StartBtn)) {
            rt.click(game->StartBtn.object().path());
            runtime::ScriptCommand autopilot;
            autopilot.kind = runtime::ScriptCommand::Kind::Autopilot;
            autopilot.on = true;
            rt.runCommandNow(autopilot);
            m_started = true;
            m_startTime = now;
            say("start");
        } else if (now > kTimeLimitSeconds) {
            finish(1, "the start button never showed");
        }
        return;
    }
    // Completion is tested first, so it wins if both panels are open.
    if (isOn(game->Complete_Pannel)) {
        finish(0, "completed");
    } else if (isOn(game->FailPanel)) {
        finish(1, "failed");
    } else if (now - m_startTime > kTimeLimitSeconds) {
        finish(1, "ten minutes passed without reaching the drop zone");
    }
}

}  // namespace app
