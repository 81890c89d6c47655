/*
 * Reads a keyed curve from a scene file and samples it; evaluate searches by time and relies on
 * the order bind leaves behind, so keys filled in by hand must already be sorted.
 */
#include "engine/core/curve.hpp"

#include <algorithm>

#include "engine/core/class_registry.hpp"

namespace engine {

float Curve::lastTime() const {
    return keys.empty() ? 0 : keys.back().time;
}

float Curve::evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& b = *after;
    const CurveKey& a = *(after - 1);
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    // Keys (0, 10) and (2, 20) at time 0.5 give 10 + 10 * 0.25 = 12.5.
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

void Curve::bind(FieldSource& src) {
    src.bindEach([this](FieldSource& entry) {
        CurveKey& key = keys.emplace_back();
        entry.bindKey("t", true, [&](FieldSource& v) { v.bind(key.time); });
        entry.bindKey("value", true, [&](FieldSource& v) { v.bind(key.value); });
    });
    // Stable, so entries with equal times keep their file order; between other keys they form a
    // step that takes the last one's value at that time.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

}  // namespace engine
