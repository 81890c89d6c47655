/*
 * Builds trace fields, hands them to the installed host's sink and renders them as JSON text. A
 * caller fills a TraceFields, trace() moves it to the sink, and traceLine() turns such fields into
 * one line through toJson(), which recurses into lists and named sets. Beside that path, nested
 * RefScope objects maintain a per-thread label that currentRefLabel() reads.
 */
#include "engine/core/trace.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/core_host.hpp"

namespace engine {

TraceValue::TraceValue(TraceFields fields) : m_value(std::move(fields.items())) {}

void TraceValue::push_back(TraceValue value) {
    if (std::holds_alternative<std::nullptr_t>(m_value)) {
        m_value = List{};
    }
    // A value that is neither null nor a list, such as a number, stays as it is and the pushed
    // value is dropped.
    if (auto* list = std::get_if<List>(&m_value)) {
        list->push_back(std::move(value));
    }
}

TraceFields::TraceFields(std::initializer_list<std::pair<std::string_view, TraceValue>> fields) {
    for (const auto& [key, value] : fields) {
        (*this)[key] = value;
    }
}

TraceValue& TraceFields::operator[](std::string_view key) {
    for (auto& [name, value] : m_items) {
        if (name == key) {
            return value;
        }
    }
    // The reference points into a vector, so adding another new key may invalidate it: assign
    // through it at once.
    return m_items.emplace_back(std::string(key), TraceValue()).second;
}

namespace {

nlohmann::ordered_json toJson(const TraceValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, TraceValue::List>) {
                nlohmann::ordered_json list = nlohmann::ordered_json::array();
                for (const TraceValue& item : v) {
                    list.push_back(toJson(item));
                }
                return list;
            } else if constexpr (std::is_same_v<T, TraceValue::Named>) {
                nlohmann::ordered_json named = nlohmann::ordered_json::object();
                for (const auto& [key, item] : v) {
                    named[key] = toJson(item);
                }
                return named;
            } else {
                return v;
            }
        },
        value.value());
}

// Points at the string given to RefScope without copying it, so that string must outlive the
// scope.
thread_local const std::string* t_refLabel = nullptr;
const std::string kNoLabel;

}  // namespace

bool tracing() {
    const CoreHost* host = CoreHost::installed();
    const TraceSink* sink = host != nullptr ? host->traceSink() : nullptr;
    return sink != nullptr && sink->enabled();
}

void trace(std::string_view ev, TraceFields fields) {
    if (tracing()) {
        CoreHost::installed()->traceSink()->write(ev, std::move(fields));
    }
}

const std::string& currentRefLabel() {
    return t_refLabel != nullptr ? *t_refLabel : kNoLabel;
}

RefScope::RefScope(const std::string* label) : m_previous(t_refLabel) {
    // A null or empty label leaves the enclosing scope's label in force instead of blanking it.
    if (label != nullptr && !label->empty()) {
        t_refLabel = label;
    }
}

RefScope::~RefScope() {
    t_refLabel = m_previous;
}

std::string traceLine(double seconds, std::uint64_t frame, std::string_view ev,
                      const TraceFields& fields) {
    nlohmann::ordered_json line;
    line["t"] = seconds;
    line["f"] = frame;
    line["ev"] = ev;
    for (const auto& [key, value] : fields.items()) {
        line[key] = toJson(value);
    }
    // An indent of -1 keeps the output on one line; with the replace handler, invalid UTF-8 in a
    // text becomes a replacement character where dump would otherwise throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
