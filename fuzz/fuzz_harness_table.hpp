#pragma once
// Every libFuzzer harness in fuzz/, linked into one binary under its own name so that the tests
// can replay each one's inputs (fuzz/CMakeLists.txt writes the table).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

struct Harness {
    std::string name;  // fuzz/<name>.cpp; its inputs are in fuzz/corpus/<name>/ and
                       // fuzz/regressions/<name>/
    int (*testOneInput)(const uint8_t* data, size_t size);
};

const std::vector<Harness>& harnesses();

}  // namespace fuzzing
