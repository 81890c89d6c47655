#pragma once
// An animation controller: a named motion (walk, idle, open, fade) driven by boolean parameters.
// The motion is checked when the scene loads: a name that nothing plays fails the load.

#include <map>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"

namespace engine {

class Animator : public Part {
  public:
    WC_CLASS(Animator);
    const char* traceName() const override { return "animator"; }

    WC_CHOICE_FIELD(std::string, motion, bindMotion,
                    motionNames) = "idle";  // what plays while enabled
    std::map<std::string, bool> parameters;

    void setBool(const std::string& parameter, bool value);  // one `anim` trace line
    bool getBool(const std::string& parameter) const;

    // Seconds the motion has played. The frame loop calls advance once a frame while the
    // animator is active and enabled; a frame missed (switched off meanwhile) restarts it.
    double playTime = 0;
    void advance(double seconds, uint64_t frame);

    // "fade" ramps its image in, from clear to its own colour, over this long.
    static constexpr double kFadeSeconds = 0.4;
    // The share of its image's alpha that the motion shows now: 1 unless it fades.
    float fadeLevel() const;

    // "gate" swings its leaves open while "gateopen" is on and shut again while it is off,
    // over this long either way; a swing reversed halfway turns back from where it is.
    static constexpr double kGateSwingSeconds = 0.9;
    // How far the gate stands open, from 0 (shut) to 1; it keeps its place while switched off.
    double gateOpening = 0;

    // The scene-file names of the motions, in declaration order.
    static const std::vector<std::string>& motionNames();

  private:
    void bindMotion(FieldSource& src);

    uint64_t m_lastFrame = 0;
    bool m_advanced = false;
};

}  // namespace engine
