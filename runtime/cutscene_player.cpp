#include "runtime/cutscene_player.hpp"

#include "runtime/runtime.hpp"

namespace runtime {

void CutscenePlayer::sceneLoaded(Runtime& rt, Scene& /*scene*/) {
    m_entries.clear();
    rt.forEachRoot([&](engine::Object& root) {
        forEachObject(root, [&](engine::Object& obj) {
            for (auto* t : obj.getAll<engine::Timeline>()) {
                m_entries.push_back({obj.weak_from_this(), t, nullptr});
            }
            for (auto* a : obj.getAll<engine::Animator>()) {
                m_entries.push_back({obj.weak_from_this(), nullptr, a});
            }
        });
    });
}

void CutscenePlayer::lateUpdate(Runtime& /*rt*/, engine::Micros delta) {
    double seconds = engine::toSeconds(delta);
    for (auto& e : m_entries) {
        if (e.owner.expired()) {
            continue;
        }
        if (e.timeline != nullptr) {
            e.timeline->advance(seconds);
        } else if (e.animator->enabled() && e.animator->object().activeInHierarchy()) {
            e.animator->playTime += seconds;
        }
    }
}

void CutscenePlayer::objectDestroyed(engine::Object& obj) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.owner.lock().get() == &obj; });
}

}  // namespace runtime
