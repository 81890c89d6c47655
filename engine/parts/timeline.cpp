/*
 * Plays keyed camera poses and object activations against one clock. Binding fills both key lists
 * and sorts them by time, which the playback code depends on: advance() walks the activations with
 * a cursor that only restart() moves back, and poseCamera() searches for the first later key.
 */
#include "engine/parts/timeline.hpp"

#include <algorithm>

#include "engine/access/ad_display.hpp"
#include "engine/core/object.hpp"

namespace engine {

void Timeline::bindCameraKeys(FieldSource& src) {
    src.bindEach([this](FieldSource& entry) {
        CameraKey& key = cameraKeys.emplace_back();
        entry.bindKey("t", true, [&](FieldSource& v) { v.bind(key.time); });
        entry.bindKey("position", true, [&](FieldSource& v) { v.bind(key.position); });
        entry.bindKey("angles", false, [&](FieldSource& v) { v.bind(key.angles); });
    });
    // Stable, so keys sharing a time keep their authored order; two camera keys at the same time
    // make a cut from the first pose to the second.
    std::stable_sort(cameraKeys.begin(), cameraKeys.end(),
                     [](const CameraKey& a, const CameraKey& b) { return a.time < b.time; });
}

void Timeline::bindActivations(FieldSource& src) {
    src.bindEach([this](FieldSource& entry) {
        ActivationKey& key = activations.emplace_back();
        entry.bindKey("t", true, [&](FieldSource& v) { v.bind(key.time); });
        entry.bindKey("target", true, [&](FieldSource& v) { v.bind(key.target); });
        entry.bindKey("on", false, [&](FieldSource& v) { v.bind(key.on); });
    });
    std::stable_sort(
        activations.begin(), activations.end(),
        [](const ActivationKey& a, const ActivationKey& b) { return a.time < b.time; });
}

void Timeline::restart() {
    m_time = 0;
    m_nextActivation = 0;
}

void Timeline::advance(double seconds) {
    bool playing = object().activeInHierarchy();
    if (playing && !m_wasPlaying) {
        restart();
    }
    // Updated before the hold check, so a hold pauses the clock and playback later resumes where
    // it stood instead of restarting.
    m_wasPlaying = playing;
    if (!playing || held()) {
        return;
    }
    m_time += seconds;
    // One long frame can pass several keys; each is applied in order, and a key whose target is
    // gone is still consumed.
    while (m_nextActivation < activations.size() && activations[m_nextActivation].time <= m_time) {
        const ActivationKey& key = activations[m_nextActivation++];
        if (key.target.alive()) {
            key.target.object().setActiveSilently(key.on);
        }
    }
    poseCamera();
}

bool Timeline::held() const {
    if (holdUnderAds && adDisplay().fullScreen) {
        return true;
    }
    return std::any_of(holdWhile.begin(), holdWhile.end(), [](const SceneRef& ref) {
        return ref.alive() && ref.object().activeInHierarchy();
    });
}

void Timeline::poseCamera() const {
    if (cameraKeys.empty() || !camera.alive()) {
        return;
    }
    auto after = std::find_if(cameraKeys.begin(), cameraKeys.end(),
                              [&](const CameraKey& k) { return k.time > m_time; });
    // Before the first key and from the last one on, a and b are the same key, so span is 0 and t
    // becomes 1, which holds that pose without dividing by zero.
    const CameraKey& b = after == cameraKeys.end() ? cameraKeys.back() : *after;
    const CameraKey& a = after == cameraKeys.begin() ? b : *(after - 1);
    float span = b.time - a.time;
    float t = span > 0 ? static_cast<float>((m_time - a.time) / span) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // With keys at 1 and 3 seconds and the clock at 1.5, t is 0.25 and eases to 0.15625.
    t = t * t * (3 - 2 * t);  // ease in and out between keys
    Vec3 position = a.position + (b.position - a.position) * t;
    Quat qa = Quat::euler(a.angles.x, a.angles.y, a.angles.z);
    Quat qb = Quat::euler(b.angles.x, b.angles.y, b.angles.z);
    camera.object().setPoseSilently(position, Quat::slerp(qa, qb, t));
}

}  // namespace engine
