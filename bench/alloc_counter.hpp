#pragma once
// Counts heap allocations made through operator new anywhere in the bench binary (every
// thread), so that a benchmark can report how many a frame makes.

#include <cstdint>

namespace bench {

uint64_t allocationCount();

}  // namespace bench
