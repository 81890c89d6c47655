// libFuzzer harness: any byte sequence must either parse as a session record or raise
// SessionRecordError, never crash, hang or throw anything else; and what parses must come back
// the same once written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/session_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    try {
        runtime::SessionRecord record = runtime::parseSessionRecord(source, "fuzz.session");
        if (record.end == runtime::SessionEnd::Crashed) {
            return 0;  // its last frame's length was made up when read
        }
        runtime::SessionRecord again =
            runtime::parseSessionRecord(runtime::formatSessionRecord(record), "again.session");
        if (again.frames.size() != record.frames.size() ||
            again.header.args != record.header.args ||
            again.header.dataFiles != record.header.dataFiles ||
            again.trailing != record.trailing) {
            std::abort();
        }
        for (size_t f = 0; f < record.frames.size(); ++f) {
            if (again.frames[f].length != record.frames[f].length ||
                again.frames[f].inputs != record.frames[f].inputs) {
                std::abort();
            }
        }
    } catch (const runtime::SessionRecordError&) {
    }
    return 0;
}
