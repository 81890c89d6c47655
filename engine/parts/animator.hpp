#pragma once
// An animation controller: a named motion (walk, idle, open) driven by boolean parameters.

#include <map>

#include "engine/class_registry.hpp"

namespace engine {

class Animator : public Part {
  public:
    WC_CLASS(Animator);
    const char* traceName() const override { return "animator"; }

    WC_FIELD(std::string, motion) = "idle";  // what the renderer plays while enabled
    std::map<std::string, bool> parameters;

    void setBool(const std::string& parameter, bool value);  // one `anim` trace line
    bool getBool(const std::string& parameter) const;

    // Seconds the motion has played, advanced by the frame loop while enabled.
    double playTime = 0;
};

}  // namespace engine
