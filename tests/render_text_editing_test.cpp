// The name field's editing rules over UTF-8: the limit counts characters, not bytes, and
// Backspace takes a whole character however many bytes it has.

#include <gtest/gtest.h>

#include "engine/parts/input_field.hpp"
#include "engine/parts/text_editing.hpp"

namespace {

using engine::TextEditing;

// A limit of 0 means none; otherwise it covers the existing text and the typed text together.
struct AppendCase {
    const char* what;
    const char* text;
    const char* typed;
    int limit;
    const char* expected;
};

TEST(TextEditing, AppendKeepsWholeCharactersWithinTheLimit) {
    // A hex escape takes in every hex digit that follows it, so a letter from a to f straight
    // after one would become part of it. The space and the q used here end it.
    const AppendCase cases[] = {
        {"no limit", "Zo", "\xC3\xAB farmer", 0, "Zo\xC3\xAB farmer"},
        {"a 2-byte character is one", "Zo", "\xC3\xAB", 3, "Zo\xC3\xAB"},
        {"full: nothing more goes in", "Zo\xC3\xAB", "x", 3, "Zo\xC3\xAB"},
        {"a paste stops at the limit", "", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2,
         "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"a 4-byte character fits in the last place", "abc", "\xF0\x9F\x9A\x9Aq", 4,
         "abc\xF0\x9F\x9A\x9A"},
        {"an over-long text is clipped too", "abc", "", 2, "ab"},
    };
    for (const AppendCase& c : cases) {
        EXPECT_EQ(TextEditing::appended(c.text, c.typed, c.limit), c.expected) << c.what;
    }
}

TEST(TextEditing, BackspaceRemovesOneWholeCharacter) {
    // In the 4-byte case five bytes become one, while an empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"ab", "a"},
        {"a\xC3\xAB", "a"},          // 2 bytes
        {"a\xE6\x97\xA5", "a"},      // 3 bytes
        {"a\xF0\x9F\x9A\x9A", "a"},  // 4 bytes
        {"\xF0\x9F\x9A\x9A", ""},    // the only character
        {"", ""},
        {"\x80\x80", "\x80"},  // stray continuation bytes go one at a time
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TextEditing::backspaced(text), expected) << "from \"" << text << "\"";
    }
}

TEST(TextEditing, CountsCharactersNotBytes) {
    EXPECT_EQ(TextEditing::characterCount(""), 0u);
    // The bytes per character are 1, 1, 2, 1, 3 and 4: twelve bytes, six characters.
    EXPECT_EQ(TextEditing::characterCount("Zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x9A\x9A"), 6u);
}

TEST(TextEditing, AnInputFieldClipsSetTextToItsLimitInCharacters) {
    engine::Object obj("Name");
    auto& field = obj.add<engine::InputField>();
    field.characterLimit = 3;
    field.setText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // Four 2-byte characters are cut to three, which is six bytes. A limit of three bytes would
    // have split the second character.
    EXPECT_EQ(field.text, "\xC3\xA9\xC3\xA9\xC3\xA9");
    // The same field now takes the long text whole, so setText goes by the limit in force when it
    // is called.
    field.characterLimit = 0;
    field.setText("a much longer name than any limit");
    EXPECT_EQ(field.text, "a much longer name than any limit");
}

}  // namespace
