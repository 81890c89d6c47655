// libFuzzer harness: whatever bytes an ads configuration file holds, reading it must end in a
// configuration or one AdConfigError, never another exception or a crash; and a configuration
// it accepts must read back from its own JSON unchanged.
#include "sdk/ad_config.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/services/file_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ParsedJson doc = engine::parseJson(text);
    if (!doc) {
        return 0;
    }
    sdk::AdConfig config;
    try {
        config = sdk::parseAdConfig(*doc.value, "ads.json");
    } catch (const sdk::AdConfigError&) {
        return 0;
    }
    nlohmann::json written = config.toJson();
    try {
        if (sdk::parseAdConfig(written, "written").toJson() != written) {
            __builtin_trap();
        }
    } catch (const sdk::AdConfigError&) {
        __builtin_trap();  // the game refuses a configuration it wrote itself
    }
    return 0;
}
