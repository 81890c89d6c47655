#pragma once
// Calls the behaviours' lifecycle hooks in start order: awake, start and update for those whose
// object is active, the background notice, trigger contacts and destruction. A pass reaches the
// behaviours that are active when it gets to them, so one that a handler switches on later in
// the order still runs in the same pass; every entry point is guarded, logging errors with the
// behaviour's path.

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/scene_tree.hpp"
#include "engine/services/game_clock.hpp"
#include "engine/services/log.hpp"

namespace runtime {

class BehaviourRunner {
  public:
    BehaviourRunner(engine::SceneTree& tree, engine::Log& log, const engine::GameClock& clock)
        : m_tree(tree), m_log(log), m_clock(clock) {}

    // An entry point that keeps throwing is logged this many times, then once a second of
    // (unscaled) game time with the count since: a behaviour failing every frame must not
    // flood the log.
    static constexpr int kThrowsLoggedInFull = 3;

    // Awakes the active behaviours of a new scene, or of one object's subtree.
    void awakeScene();
    void awakeSubtree(engine::Object& root);
    // Frame phase 2: awake, then start, every behaviour newly active.
    void startPhase();
    // Frame phase 4.
    void updatePhase();
    // Every behaviour that has woken hears that the app left or returned to the foreground.
    void applicationPaused(bool paused);
    // The behaviours of `self` hear of a contact with `other`.
    void deliverContact(engine::Object& self, engine::Object& other, bool begin);
    // onDestroy for each awoken behaviour on `obj`, then ends everything each one owns.
    void destroyParts(engine::Object& obj);

    // Runs `fn` as an entry point of `behaviour`, logging any error with its path.
    void guarded(engine::Behaviour& behaviour, const char* what, const std::function<void()>& fn);

  private:
    // Visits `set` in start order, reaching members that join it during the pass after the
    // current one, and skipping those already visited if the order is reshuffled under it.
    template <class F>
    void pass(const engine::SceneTree::BehaviourSet& set, F&& visit);
    void awake(engine::Behaviour& b);
    void logThrow(const std::string& where, const std::string& what);

    struct Throws {
        uint64_t count = 0;
        uint64_t unlogged = 0;
        engine::Micros loggedAt = 0;
    };

    engine::SceneTree& m_tree;
    engine::Log& m_log;
    const engine::GameClock& m_clock;
    std::unordered_map<std::string, Throws> m_throws;  // by entry point and message
    uint64_t m_pass = 0;
};

}  // namespace runtime
