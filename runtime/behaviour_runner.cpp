/*
 * Calls lifecycle hooks on behaviours, whose own awoken and started flags record how far each has
 * come. Scene-wide phases walk the tree's ordered sets through pass, while subtree waking,
 * contacts and destruction go through one object's parts directly. Hooks run inside guarded, which
 * turns a std::exception into a log line and a crash report so the walk can go on. The update
 * phase skips whatever the start phase hasn't marked.
 */
#include "runtime/behaviour_runner.hpp"

#include "engine/access/crash_reports.hpp"

namespace runtime {

template <class F>
void BehaviourRunner::pass(const engine::SceneTree::BehaviourSet& set, F&& visit) {
    // A new stamp per pass marks who was visited, so starting over needs no list and no clearing.
    uint64_t stamp = ++m_pass;
    uint64_t reorders = m_tree.reorders();
    auto it = set.begin();
    while (it != set.end()) {
        engine::Behaviour* b = *it;
        if (b->visitPass != stamp) {
            b->visitPass = stamp;
            visit(*b);
        }
        if (m_tree.reorders() != reorders) {
            // An object joined the survivors and its behaviours moved: start over, skipping
            // those already reached.
            reorders = m_tree.reorders();
            it = set.begin();
        } else {
            // Searches by key because the visit may have changed the set. With A, B, D in order,
            // if B's hook activates C, the search after B finds C.
            it = set.upper_bound(b);
        }
    }
}

void BehaviourRunner::awake(engine::Behaviour& b) {
    if (b.awoken || !b.object().activeInHierarchy()) {
        return;
    }
    // Set before the hook runs, so an awake that throws or re-enters isn't called twice.
    b.awoken = true;
    guarded(b, "awake", [&] { b.awake(); });
}

void BehaviourRunner::awakeScene() {
    pass(m_tree.activeBehaviours(), [&](engine::Behaviour& b) {
        if (b.object().domain() == engine::TreeDomain::Scene) {
            awake(b);
        }
    });
}

void BehaviourRunner::awakeSubtree(engine::Object& root) {
    for (const auto& part : root.parts()) {
        if (auto* b = dynamic_cast<engine::Behaviour*>(part.get())) {
            awake(*b);
        }
    }
    for (const auto& child : root.children()) {
        awakeSubtree(*child);
    }
}

void BehaviourRunner::startPhase() {
    const auto& active = m_tree.activeBehaviours();
    // A full pass of its own, so this round of awakes is done before the first start. Disabled
    // behaviours wake here too, but start only once enabled.
    pass(active, [&](engine::Behaviour& b) { awake(b); });
    pass(active, [&](engine::Behaviour& b) {
        if (!b.started && b.enabled() && b.object().activeInHierarchy()) {
            b.started = true;
            guarded(b, "start", [&] { b.start(); });
        }
    });
}

void BehaviourRunner::updatePhase() {
    pass(m_tree.activeBehaviours(), [&](engine::Behaviour& b) {
        if (b.started && b.enabled() && b.object().activeInHierarchy()) {
            guarded(b, "update", [&] { b.update(); });
        }
    });
}

void BehaviourRunner::applicationPaused(bool paused) {
    pass(m_tree.behaviours(), [&](engine::Behaviour& b) {
        // Being active or enabled isn't required here, only having woken.
        if (b.awoken) {
            guarded(b, "onApplicationPause", [&] { b.onApplicationPause(paused); });
        }
    });
}

void BehaviourRunner::deliverContact(engine::Object& self, engine::Object& other, bool begin) {
    for (auto* behaviour : self.getAll<engine::Behaviour>()) {
        // Checked for each behaviour, since an earlier handler may have deactivated the object.
        if (!behaviour->enabled() || !self.activeInHierarchy()) {
            continue;
        }
        guarded(*behaviour, begin ? "onTriggerEnter" : "onTriggerExit", [&] {
            if (begin) {
                behaviour->onTriggerEnter(other);
            } else {
                behaviour->onTriggerExit(other);
            }
        });
    }
}

void BehaviourRunner::destroyParts(engine::Object& obj) {
    for (const auto& part : obj.parts()) {
        if (auto* b = dynamic_cast<engine::Behaviour*>(part.get())) {
            if (b->awoken) {
                guarded(*b, "onDestroy", [&] { b->onDestroy(); });
            }
            // Also reached when the behaviour never woke or its onDestroy threw.
            b->shutDown();
        }
    }
}

void BehaviourRunner::guarded(engine::Behaviour& behaviour, const char* what,
                              const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        const std::string where = behaviour.object().path() + ":" + behaviour.kind() + "." + what;
        logThrow(where, e.what());
        engine::reportCaughtException(where, e.what());
    }
}

void BehaviourRunner::logThrow(const std::string& where, const std::string& what) {
    const std::string line = where + ": " + what;
    Throws& throws = m_throws[line];
    ++throws.count;
    const engine::Micros now = m_clock.unscaledNow();
    if (throws.count <= kThrowsLoggedInFull) {
        throws.loggedAt = now;
        m_log.error(line);
        return;
    }
    ++throws.unlogged;
    // Times are in microseconds. If the third throw comes at 0 and more follow every 250000, the
    // seventh logs "4 more times since; 7 in all".
    if (now - throws.loggedAt >= 1000000) {
        m_log.error(line + " (" + std::to_string(throws.unlogged) + " more times since; " +
                    std::to_string(throws.count) + " in all)");
        throws.unlogged = 0;
        throws.loggedAt = now;
    }
}

}  // namespace runtime
