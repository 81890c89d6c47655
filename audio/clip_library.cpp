/*
 * Turns clip names into sound clips, made either ahead on worker threads or on demand. With
 * preloading, a name moves from the queue to the pending tasks and then to the finished clips, and
 * a full set of pending tasks holds the rest back until one is collected. A direct request can
 * overtake that path at any stage, so each step allows for a clip that is already made.
 */
#include "audio/clip_library.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include "audio/animal_calls.hpp"
#include "audio/effects.hpp"
#include "audio/music.hpp"
#include "engine/engine.hpp"
#include "engine/services/thread_start.hpp"

namespace audio {

namespace {

using Maker = Clip (*)();

// The order of this table is also the order in which clips are preloaded.
const std::vector<std::pair<std::string, Maker>>& makers() {
    static const std::vector<std::pair<std::string, Maker>> table = {
        {"goat", goatCall},          {"cow", cowCall},
        {"crow", crowCall},          {"sheep", sheepCall},
        {"seatbelt", seatbeltChime}, {"game_music", gameMusic},
        {"menu_music", menuMusic},   {"radio", radioMusic},
        {"engine", engineHum},
    };
    return table;
}

Maker find(const std::string& name) {
    for (const auto& [known, maker] : makers()) {
        if (known == name) {
            return maker;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ClipLibrary::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& entry : makers()) {
            out.push_back(entry.first);
        }
        return out;
    }();
    return list;
}

// An empty name gets the neutral tone here; only `get` turns it into an empty clip.
Clip ClipLibrary::synthesise(const std::string& name) {
    Maker maker = find(name);
    return maker != nullptr ? maker() : neutralTone();
}

const Clip& ClipLibrary::get(const std::string& name) {
    auto it = m_clips.find(name);
    if (it != m_clips.end()) {
        return it->second;
    }
    Clip clip;
    // A name left in the queue would be handed to a worker later and made a second time.
    std::erase(m_queued, name);
    auto pending = m_pending.find(name);
    if (pending != m_pending.end() && (engine::kMainThreadMayWait || pending->second.ready())) {
        clip = pending->second.get();
        m_pending.erase(pending);
    } else if (pending != m_pending.end()) {
        clip = synthesise(name);  // the worker's copy is dropped when it comes
    } else if (!name.empty()) {
        if (find(name) == nullptr && engine::Engine::installed()) {
            engine::log().error("audio: no clip named \"" + name + "\"; playing a neutral tone");
        }
        clip = synthesise(name);
    }
    // Fallback tones and empty clips are kept too, so an unknown name is logged only on its first
    // request. Map entries stay put as others are added, so the returned reference remains valid.
    return m_clips.emplace(name, std::move(clip)).first->second;
}

const Clip* ClipLibrary::ifReady(const std::string& name) const {
    auto it = m_clips.find(name);
    return it != m_clips.end() ? &it->second : nullptr;
}

void ClipLibrary::preload() {
    for (const auto& entry : makers()) {
        const std::string& name = entry.first;
        // Skips names at any stage, so a repeated preload starts no duplicate work.
        if (!m_clips.contains(name) && !m_pending.contains(name) &&
            std::find(m_queued.begin(), m_queued.end(), name) == m_queued.end()) {
            m_queued.push_back(name);
        }
    }
    startMakers();
}

void ClipLibrary::poll() {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!it->second.ready()) {
            ++it;
            continue;
        }
        Clip clip = it->second.get();
        // Leaves a clip that `get` made meanwhile in place, as callers may hold references to it.
        m_clips.try_emplace(it->first, std::move(clip));
        it = m_pending.erase(it);
    }
    startMakers();
}

void ClipLibrary::startMakers() {
    // Finished tasks count until collected. With two makers, "goat" and "cow" start first, and
    // "crow" waits until one of them is taken out.
    while (!m_queued.empty() && m_pending.size() < kMakers) {
        const std::string name = m_queued.front();
        try {
            // Queued names come from the table, so `find` is never null here.
            m_pending.emplace(name, engine::startAsync("sound clip maker", find(name)));
        } catch (const std::system_error& e) {
            // The rest are made when first played.
            m_queued.clear();
            if (engine::Engine::installed()) {
                engine::log().error(std::string("audio: could not start a thread to make "
                                                "the clips ahead (") +
                                    e.what() + "); making each when it first plays");
            }
            return;
        }
        m_queued.pop_front();
    }
}

}  // namespace audio
