/*
 * Switches parts on and off and keeps the owning object's count of watched parts right as watchers
 * come and go.
 */
#include "engine/core/part.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"

namespace engine {

const std::string& Part::kind() const {
    static const std::string unknown = "Part";
    return m_classInfo != nullptr ? m_classInfo->name : unknown;
}

void Part::setEnabled(bool on) {
    setEnabledSilently(on);
    // The hook and the trace run even when the flag already had this value; the watcher hears of
    // real changes only.
    onEnabledChanged();
    if (traceName() != nullptr && tracing()) {
        TraceFields fields = object().traceHeader();
        fields["part"] = traceName();
        fields["on"] = on;
        trace("enable", std::move(fields));
    }
}

void Part::setEnabledSilently(bool on) {
    bool changed = on != m_enabled;
    m_enabled = on;
    if (changed && m_watcher != nullptr) {
        m_watcher->partActivityChanged(*this);
    }
}

void Part::setWatcher(PartWatcher* watcher) {
    // Only null to non-null or back alters the count; swapping watchers leaves it alone.
    if ((m_watcher == nullptr) != (watcher == nullptr) && m_object != nullptr) {
        m_object->countWatchers(watcher != nullptr ? 1 : -1);
    }
    m_watcher = watcher;
}

}  // namespace engine
