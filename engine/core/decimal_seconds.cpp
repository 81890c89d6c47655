/*
 * Converts between decimal text and integer microseconds, gathering whole seconds and fraction
 * separately and joining them only once the entire text has been accepted.
 */
#include "engine/core/decimal_seconds.hpp"

#include <climits>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

SecondsParse parseDecimalSeconds(std::string_view s, std::int64_t& micros) {
    std::size_t i = 0;
    std::int64_t whole = 0;
    bool tooLarge = false;
    // Leaves room for a fraction that rounds up to a whole second.
    constexpr std::int64_t kMaxWhole = (INT64_MAX - kMicrosPerSecond) / kMicrosPerSecond;
    while (i < s.size() && isDigit(s[i])) {
        int digit = s[i] - '0';
        // Tested before multiplying, so whole cannot overflow. Scanning continues afterwards so
        // that trailing junk is still reported as Malformed rather than TooLarge.
        if (tooLarge || whole > (kMaxWhole - digit) / 10) {
            tooLarge = true;
        } else {
            whole = whole * 10 + digit;
        }
        ++i;
    }
    if (i == 0) {
        return SecondsParse::Malformed;
    }
    std::int64_t frac = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t fracStart = i;
        std::int64_t scale = kMicrosPerSecond;
        while (i < s.size() && isDigit(s[i])) {
            // The scale drops to 0 at the seventh digit, where i - fracStart is 6: "0.1234567"
            // collects 123456 and rounds to 123457.
            scale /= 10;
            if (scale > 0) {
                frac += (s[i] - '0') * scale;
            } else if (i - fracStart == 6 && s[i] >= '5') {
                ++frac;
            }
            ++i;
        }
        if (i == fracStart) {
            return SecondsParse::Malformed;
        }
    }
    if (i != s.size()) {
        return SecondsParse::Malformed;
    }
    if (tooLarge) {
        return SecondsParse::TooLarge;
    }
    // A fraction rounded up to a full second carries here: "0.9999995" has frac 1000000 and yields
    // 1000000.
    micros = whole * kMicrosPerSecond + frac;
    return SecondsParse::Ok;
}

std::string formatDecimalSeconds(std::int64_t micros) {
    std::string out = std::to_string(micros / kMicrosPerSecond);
    if (std::int64_t frac = micros % kMicrosPerSecond; frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores the leading zeros to_string drops: 50000 becomes "050000", then "05" without
        // its trailing zeros.
        digits.insert(0, 6 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        out += "." + digits;
    }
    return out;
}

}  // namespace engine
