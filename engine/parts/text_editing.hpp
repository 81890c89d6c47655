#pragma once
// The editing rules of a one-line text field, over UTF-8: a character is a whole UTF-8
// sequence, so a limit counts characters and Backspace never leaves half a character behind.

#include <cstddef>
#include <string>

namespace engine {

class TextEditing {
  public:
    static size_t characterCount(const std::string& utf8);
    // The longest start of `utf8` with at most `limit` characters; a limit of 0 or less keeps
    // everything.
    static std::string clipped(const std::string& utf8, int limit);
    // `text` followed by as much of `typed` as the limit leaves room for.
    static std::string appended(const std::string& text, const std::string& typed, int limit);
    // `text` without its last character.
    static std::string backspaced(const std::string& text);

  private:
    static bool continuation(char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    }
};

}  // namespace engine
