#include "audio/clip_library.hpp"

#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "audio/animal_calls.hpp"
#include "audio/effects.hpp"
#include "audio/music.hpp"
#include "engine/engine.hpp"
#include "engine/thread_start.hpp"

namespace audio {

namespace {

using Maker = Clip (*)();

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
    if (auto pending = m_pending.find(name); pending != m_pending.end()) {
        clip = pending->second.get();
        m_pending.erase(pending);
    } else if (!name.empty()) {
        if (find(name) == nullptr && engine::Engine::installed()) {
            engine::log().error("audio: no clip named \"" + name + "\"; playing a neutral tone");
        }
        clip = synthesise(name);
    }
    return m_clips.emplace(name, std::move(clip)).first->second;
}

const Clip* ClipLibrary::ifReady(const std::string& name) const {
    auto it = m_clips.find(name);
    return it != m_clips.end() ? &it->second : nullptr;
}

void ClipLibrary::preload() {
    for (const auto& [name, maker] : makers()) {
        if (!m_clips.contains(name) && !m_pending.contains(name)) {
            try {
                m_pending.emplace(name, engine::startAsync("sound clip maker", maker));
            } catch (const std::system_error& e) {
                // The rest are made when first played.
                if (engine::Engine::installed()) {
                    engine::log().error(std::string("audio: could not start a thread to make "
                                                    "the clips ahead (") +
                                        e.what() + "); making each when it first plays");
                }
                return;
            }
        }
    }
}

}  // namespace audio
