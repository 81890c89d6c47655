#pragma once
// Plain decimal seconds ("12", "3.75") as written in run scripts and on the command line, read
// exactly into microseconds: no floating point, so "0.1" added ten times is one second.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

enum class SecondsParse { Ok, Malformed, TooLarge };

// Digits, optionally a point and more digits; not ".5", "3.", signs or exponents. A seventh
// fractional digit rounds half up; further digits are ignored. TooLarge when the whole seconds
// do not fit in microseconds of an int64_t; `micros` is written only on Ok.
SecondsParse parseDecimalSeconds(std::string_view text, std::int64_t& micros);

// Microseconds as the shortest plain decimal: "12", "3.75", "0.000001".
std::string formatDecimalSeconds(std::int64_t micros);

}  // namespace engine
