/*
 * Switches parts on and off, storing the flag before the hook runs so that an override reading
 * enabled() sees the new value; setting the same value again still notifies.
 */
#include "engine/part.hpp"

#include "engine/class_registry.hpp"
#include "engine/object.hpp"
#include "engine/trace.hpp"

namespace engine {

const std::string& Part::kind() const {
    static const std::string unknown = "Part";
    return m_classInfo != nullptr ? m_classInfo->name : unknown;
}

void Part::setEnabled(bool on) {
    m_enabled = on;
    onEnabledChanged();
    if (traceName() != nullptr && tracing()) {
        TraceFields fields = object().traceHeader();
        fields["part"] = traceName();
        fields["on"] = on;
        trace("enable", std::move(fields));
    }
}

}  // namespace engine
