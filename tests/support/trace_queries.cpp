/*
 * Each filter returns copies of the matching lines in their original order, so calls can be
 * nested.
 */
#include "support/trace_queries.hpp"

namespace testing_support {

namespace {

// The trace prints whole microseconds; a bound given in seconds may sit a rounding away.
constexpr double kTimeSlack = 1e-9;

}  // namespace

TraceLines where(const TraceLines& lines, const std::string& key, const nlohmann::json& value) {
    TraceLines out;
    for (const auto& line : lines) {
        auto field = line.find(key);
        if (field != line.end() && *field == value) {
            out.push_back(line);
        }
    }
    return out;
}

TraceLines between(const TraceLines& lines, double from, double to) {
    TraceLines out;
    for (const auto& line : lines) {
        // A line without "t" throws here, whereas where() passes over a line that lacks its key.
        const double t = line.at("t").get<double>();
        if (t >= from - kTimeSlack && t <= to + kTimeSlack) {
            out.push_back(line);
        }
    }
    return out;
}

std::vector<double> activeTimes(const TraceLines& lines, const std::string& key,
                                const std::string& value, bool on) {
    // Narrowing to "active" first lets callers pass a whole trace; "on" must be a JSON boolean, as
    // a number 1 would not equal true.
    return timesOf(where(where(where(lines, "ev", "active"), key, value), "on", on));
}

}  // namespace testing_support
