/*
 * Keeps the clock and parameters of one object's motion. Each advance call moves playTime, from
 * which fadeLevel derives an alpha share, and for the gate motion also moves gateOpening according
 * to the "gateopen" parameter. The frame number passed in is what reveals a gap in playing.
 */
#include "engine/parts/animator.hpp"

#include <algorithm>

#include "engine/core/object.hpp"

namespace engine {

const std::vector<std::string>& Animator::motionNames() {
    // fade is drawn by the UI and walk by the 3D view (render/scene/motion_pose.hpp); the others
    // show their object at rest while its waypoint follower moves it.
    static const std::vector<std::string> names = {"idle", "walk", "graze", "wave", "talk",
                                                   "gate", "lift", "slide", "fade"};
    return names;
}

void Animator::bindMotion(FieldSource& src) {
    src.bindChoice(motion, motionNames());
}

void Animator::setBool(const std::string& parameter, bool value) {
    parameters[parameter] = value;
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["param"] = parameter;
        fields["value"] = value;
        trace("anim", std::move(fields));
    }
}

// Looks up without inserting, so a parameter never set reads false and the map stays unchanged.
bool Animator::getBool(const std::string& parameter) const {
    auto it = parameters.find(parameter);
    return it != parameters.end() && it->second;
}

void Animator::advance(double seconds, uint64_t frame) {
    // Frame 8 after 7 carries on; the first call, or frame 9 after 7, starts again from zero.
    if (!m_advanced || frame != m_lastFrame + 1) {
        playTime = 0;
    }
    m_advanced = true;
    m_lastFrame = frame;
    playTime += seconds;
    if (motion == "gate") {
        // A step of 0.09 s is 0.1 of the swing; from 0.95 the gate stops at 1.0, not 1.05.
        double step = seconds / kGateSwingSeconds;
        gateOpening = getBool("gateopen") ? std::min(1.0, gateOpening + step)
                                          : std::max(0.0, gateOpening - step);
    }
}

float Animator::fadeLevel() const {
    if (motion != "fade") {
        return 1;
    }
    return static_cast<float>(std::clamp(playTime / kFadeSeconds, 0.0, 1.0));
}

}  // namespace engine
