#pragma once
// Queries over trace lines (TestRuntime::trace), shared by the fixtures: pick lines by a field or
// a time window, then read one field of each.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

using TraceLines = std::vector<nlohmann::json>;

// The lines whose `key` holds `value`; a line without `key` holds nothing.
TraceLines where(const TraceLines& lines, const std::string& key, const nlohmann::json& value);
// The lines from `from` to `to` seconds, both ends included at the trace's precision.
TraceLines between(const TraceLines& lines, double from, double to = 1e9);

// Field `key` of each line, in order.
template <class T>
std::vector<T> fieldOf(const TraceLines& lines, const std::string& key) {
    std::vector<T> values;
    values.reserve(lines.size());
    for (const auto& line : lines) {
        values.push_back(line.at(key).get<T>());
    }
    return values;
}
inline std::vector<double> timesOf(const TraceLines& lines) {
    return fieldOf<double>(lines, "t");
}

// Times at which the object whose `key` ("obj" for its path, "ref" for the field that names it)
// is `value` was switched to `on`, from a trace's `active` lines (or the whole trace).
std::vector<double> activeTimes(const TraceLines& lines, const std::string& key,
                                const std::string& value, bool on);

}  // namespace testing_support
