// libFuzzer harness: any byte sequence must either parse or raise ScriptError, never crash, hang
// or throw anything else. A successful parse must also keep its promises to the executor.
#include "runtime/run_script.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    try {
        runtime::RunScript script = runtime::RunScript::parse(source, "fuzz.txt");
        int64_t previousTime = 0;
        int previousLine = 0;
        for (const runtime::ScriptCommand& cmd : script.commands) {
            if (cmd.atMicros < previousTime || cmd.line <= previousLine) {
                std::abort();
            }
            previousTime = cmd.atMicros;
            previousLine = cmd.line;
        }
        if (script.lastMicros() != previousTime) {
            std::abort();
        }
    } catch (const runtime::ScriptError&) {
    }
    return 0;
}
