#include "engine/parts/animator.hpp"

#include "engine/object.hpp"

namespace engine {

void Animator::setBool(const std::string& parameter, bool value) {
    parameters[parameter] = value;
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["param"] = parameter;
        fields["value"] = value;
        trace("anim", std::move(fields));
    }
}

bool Animator::getBool(const std::string& parameter) const {
    auto it = parameters.find(parameter);
    return it != parameters.end() && it->second;
}

}  // namespace engine
