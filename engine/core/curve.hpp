#pragma once
// A curve of one value over seconds, as scene authors key it (a light's intensity over time):
// keys sorted by time, the value read by straight-line blending between neighbouring keys and
// held flat before the first key and after the last.

#include <vector>

namespace engine {

class FieldSource;

struct CurveKey {
    float time = 0;
    float value = 0;
};

class Curve {
  public:
    std::vector<CurveKey> keys;

    bool empty() const { return keys.empty(); }
    // The time of the last key; 0 for a curve without keys.
    float lastTime() const;
    // The value at `time`; 0 for a curve without keys.
    float evaluate(float time) const;

    // Binds a scene file's list of {"t": seconds, "value": v} entries, sorting them by time.
    void bind(FieldSource& src);
};

}  // namespace engine
