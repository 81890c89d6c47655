// The shared pieces every data file is read with: exact decimal seconds, and problem messages
// that name the file and an escaped JSON pointer.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/decimal_seconds.hpp"
#include "engine/services/json_reader.hpp"
#include "sdk/ad_config.hpp"

namespace {

using engine::SecondsParse;

TEST(DecimalSeconds, ReadsPlainDecimalsExactlyAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        SecondsParse result;
        std::int64_t micros;
    };
    const Case cases[] = {
        {"12", SecondsParse::Ok, 12'000'000},
        {"3.75", SecondsParse::Ok, 3'750'000},
        {"0.000001", SecondsParse::Ok, 1},
        {"0.0000005", SecondsParse::Ok, 1},  // the seventh digit rounds half up
        {"0.0000004", SecondsParse::Ok, 0},
        {"1.99999959", SecondsParse::Ok, 2'000'000},
        {"007", SecondsParse::Ok, 7'000'000},
        {".5", SecondsParse::Malformed, 0},
        {"3.", SecondsParse::Malformed, 0},
        {"-1", SecondsParse::Malformed, 0},
        {"+1", SecondsParse::Malformed, 0},
        {"1e3", SecondsParse::Malformed, 0},
        {" 1", SecondsParse::Malformed, 0},
        {"", SecondsParse::Malformed, 0},
        {"99999999999999999999", SecondsParse::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t micros = -1;
        EXPECT_EQ(engine::parseDecimalSeconds(c.text, micros), c.result);
        EXPECT_EQ(micros, c.result == SecondsParse::Ok ? c.micros : -1);
    }
    EXPECT_EQ(engine::formatDecimalSeconds(3'750'000), "3.75");
    EXPECT_EQ(engine::formatDecimalSeconds(1), "0.000001");
    EXPECT_EQ(engine::formatDecimalSeconds(12'000'000), "12");
}

// A key with "/" or "~" is escaped in the pointer, so the place named is the place meant.
TEST(JsonReader, NamesTheFileAndAnEscapedPointer) {
    std::vector<std::string> problems;
    engine::JsonFile file("f.json", problems);
    nlohmann::json doc = {{"a/b", {{"c~d", 1}}}};
    engine::JsonCursor root(doc, file);
    root.at("a/b").at("c~d").fail("a string");
    root.fail("an object");
    EXPECT_EQ(problems, (std::vector<std::string>{"f.json#/a~1b/c~0d: expected a string",
                                                  "f.json#/: expected an object"}));
    try {
        sdk::parseAdConfig({{"simulator", {{"fill", {{"banner/x", 1}}}}}}, "ads.json");
        FAIL() << "expected AdConfigError";
    } catch (const sdk::AdConfigError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("ads.json#/simulator/fill/banner~1x: expected", 0),
                  0u)
            << e.what();
    }
}

}  // namespace
