// The one reading rule every file of the game goes through: what is refused, and how it is said.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/services/file_reading.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// With depth 3 and square brackets this gives "[[[]]]", so the depth asked for is exactly the
// depth a parser meets.
std::string nested(char open, char close, size_t depth) {
    return std::string(depth, open) + std::string(depth, close);
}

// The pieces are joined as they are. Three hundred copies of an opening `{"a": ` leave the text
// unclosed, so a parser has to stop at its depth limit well before it reaches the missing end.
std::string repeat(const std::string& part, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

}  // namespace

TEST(FileReading, RefusesWhatIsNotASmallRegularFileWithoutBlocking) {
    fs::path dir = testing_support::freshDirectory("reading");
    std::ofstream(dir / "small.json") << "{}";
    std::ofstream(dir / "big.json") << std::string(2048, ' ');
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test here
    // instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.json");
    struct Case {
        fs::path path;
        engine::FileText::Status status;
        const char* error;
    };
    // /dev/zero never reaches an end, so it has to be refused by its type and not by reading up to
    // the limit. The NUL path is built with an explicit length of 3, since a plain C string would
    // stop at "a".
    for (const Case& c : std::vector<Case>{
             {dir / "small.json", engine::FileText::Status::Ok, ""},
             {dir / "none.json", engine::FileText::Status::Missing, "does not exist"},
             {dir / "fifo.json", engine::FileText::Status::Unreadable, "not a regular file"},
             {"/dev/zero", engine::FileText::Status::Unreadable, "not a regular file"},
             {dir / "folder.json", engine::FileText::Status::Unreadable, "a directory"},
             {dir / "big.json", engine::FileText::Status::Unreadable, "larger than 1024 bytes"},
             {fs::path(std::string("a\0b", 3)), engine::FileText::Status::Unreadable, "NUL"},
         }) {
        // The limit of 1024 lies between the 2 bytes of small.json and the 2048 of big.json.
        engine::FileText file = engine::readTextFile(c.path, {1024});
        EXPECT_EQ(file.status, c.status) << c.path;
        EXPECT_NE(file.error.find(c.error), std::string::npos) << c.path << ": " << file.error;
    }
    EXPECT_EQ(engine::readTextFile(dir / "small.json").text, "{}");
    fs::remove_all(dir);
}

TEST(FileReading, JsonFailuresNameThePlaceWithoutThrowing) {
    struct Case {
        const char* name;
        std::string text;
        const char* pointer;
        const char* error;
    };
    // In the syntax case the parser has read `{"a": tru`, nine characters, when it meets the brace
    // in column 10 where an "e" had to come. 1e400 is well formed but beyond the largest double,
    // about 1.8e308.
    std::vector<Case> cases = {
        {"deep lists", "{\"version\": " + nested('[', ']', 100000) + "}", "/version/0/0",
         "at most 256 levels"},
        {"deep objects", repeat("{\"a\": ", 300), "/a/a/a", "at most 256 levels"},
        {"duplicate key", R"({"a": {"b": 1, "b": 2}})", "/a/b", "\"b\" appears twice"},
        {"duplicate in a list", R"({"l": [{}, {"k": 1, "k": 1}]})", "/l/1/k", "appears twice"},
        {"too large for a double", R"({"mass": 1e400})", "/mass", "number overflow"},
        {"syntax", R"({"a": tru})", "/a", "not valid JSON: parse error at line 1, column 10"},
        {"control byte in a string", "{\"a\": \"\x01\"}", "/a", "U+0001"},
    };
    for (const Case& c : cases) {
        engine::ParsedJson parsed = engine::parseJson(c.text);
        EXPECT_FALSE(parsed) << c.name;
        // Just the start of the pointer is compared, because the deep cases stop hundreds of
        // levels down and their full pointer is much longer than "/a/a/a".
        EXPECT_EQ(parsed.pointer.substr(0, std::string(c.pointer).size()), c.pointer) << c.name;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.name << ": " << parsed.error;
        // The message must stay short even for the 200,000 brackets of the first case.
        EXPECT_LT(parsed.error.size(), 200u) << c.name;
    }
    // Exactly 256 levels still pass, which fixes the limit as inclusive.
    engine::ParsedJson ok = engine::parseJson(nested('[', ']', 256));
    EXPECT_TRUE(ok);
    // A key counts as a duplicate only within one object: here "a" appears at two levels. With
    // false as the second option, even a repeat in the same object is accepted.
    EXPECT_TRUE(engine::parseJson(R"({"a": 1, "b": {"a": 2}})"));
    EXPECT_TRUE(engine::parseJson(R"({"a": 1, "a": 2})", {256, false}));
}

TEST(FileReading, ExcerptsAreShortEscapedAndWhole) {
    // The length of 6 keeps the NUL inside the string. Nothing is cut, so no ellipsis follows the
    // closing quote.
    EXPECT_EQ(engine::quotedExcerpt(std::string("a\nb\0c\x7f", 6)), "\"a\\nb\\0c\\x7f\"");
    EXPECT_EQ(engine::quotedExcerpt(std::string(50, 'x'), 40), "\"" + std::string(40, 'x') + "\"…");
    // "é" is two bytes: a cut never splits it.
    EXPECT_EQ(engine::quotedExcerpt("abé", 3), "\"ab\"…");
    // Unlike quotedExcerpt, oneLine puts no quotes around its result.
    EXPECT_EQ(engine::oneLine(std::string(1000, 'y'), 10), std::string(10, 'y') + "…");
}
